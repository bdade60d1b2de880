// SPDX-License-Identifier: MIT
// The engine's cosines and sines against MPFR's, correctly rounded: of the
// exact fractions of a turn of the sizes that are not powers of two, and every
// angle of a range of the 2^30-point plan's 2^29 (those of every smaller
// plan among them, since entry r of N points is entry 2r of 2N), or a random
// sample of them. Prints one line: how many were checked, how many were
// wrong (the check fails on any), how many differ from the C library's cos
// and sin, and how many the accurate path decided. .ci/twiddle-check runs it
// on every core.
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "transform/constants.h"
#include "transform/cosine_sine.h"

namespace {

constexpr unsigned long ANGLES = 1ul << 29;

struct Counts {
    unsigned long checked = 0, wrong = 0, unlike_libc = 0, accurate = 0;
};

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void check(unsigned long r, mpfr_t x, mpfr_t c, mpfr_t s, Counts& counts) {
    const double theta = (static_cast<double>(r) * transform_constants::TWO_PI) / static_cast<double>(2 * ANGLES);
    const Complex own = transform_trig::cosine_sine(theta);
    mpfr_set_d(x, theta, MPFR_RNDN);
    mpfr_sin_cos(s, c, x, MPFR_RNDN);
    const double cosine = mpfr_get_d(c, MPFR_RNDN), sine = mpfr_get_d(s, MPFR_RNDN);
    ++counts.checked;
    if (!same(own.re, cosine) || !same(own.im, sine)) {
        if (counts.wrong < 10) {
            std::fprintf(stderr, "twiddle_check: angle %lu (%a): (%a, %a), correctly rounded (%a, %a)\n", r, theta,
                         own.re, own.im, cosine, sine);
        }
        ++counts.wrong;
    }
    if (!same(std::cos(theta), cosine) || !same(std::sin(theta), sine)) ++counts.unlike_libc;
    if (!transform_trig::quick_path_decides(theta)) ++counts.accurate;
}

// The cosine and sine of r/n of a turn, r from 0 to n - 1 (every `step`-th),
// against MPFR's of the exact angle 2π·r/n.
void check_turns(unsigned long n, unsigned long step, mpfr_t x, mpfr_t c, mpfr_t s, Counts& counts) {
    for (unsigned long r = 0; r < n; r += step) {
        const Complex own = transform_trig::turn_cosine_sine(r, n);
        mpfr_const_pi(x, MPFR_RNDN);
        mpfr_mul_ui(x, x, 2 * r, MPFR_RNDN);
        mpfr_div_ui(x, x, n, MPFR_RNDN);
        mpfr_sin_cos(s, c, x, MPFR_RNDN);
        // An exact zero of MPFR's comes to a signed zero, which the engine
        // gives as +0.
        const double cosine = mpfr_get_d(c, MPFR_RNDN) + 0.0, sine = mpfr_get_d(s, MPFR_RNDN) + 0.0;
        ++counts.checked;
        const bool exact_zero_cosine = 4 * r % n == 0 && (4 * r / n) % 2 == 1;
        const bool exact_zero_sine = 2 * r % n == 0;
        const double expected_cosine = exact_zero_cosine ? 0.0 : cosine, expected_sine = exact_zero_sine ? 0.0 : sine;
        if (!same(own.re, expected_cosine) || !same(own.im, expected_sine)) {
            if (counts.wrong < 10) {
                std::fprintf(stderr, "twiddle_check: %lu/%lu of a turn: (%a, %a), correctly rounded (%a, %a)\n", r, n,
                             own.re, own.im, expected_cosine, expected_sine);
            }
            ++counts.wrong;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc != 4 || (mode != "range" && mode != "sample" && mode != "every" && mode != "turns")) {
        std::printf("usage: twiddle_check range FIRST COUNT | every STEP COUNT | sample COUNT SEED | turns N STEP\n"
                    "Checks the engine's cosine and sine of the angles r * 2pi / 2^30, r from 0 to 2^29 - 1, against\n"
                    "MPFR's correctly rounded ones: COUNT of them from FIRST, every STEP-th, or COUNT at random;\n"
                    "or those of the exact angles 2pi r / N, every STEP-th r below N.\n");
        return mode == "-h" || mode == "--help" ? 0 : 2;
    }
    const unsigned long a = std::strtoul(argv[2], nullptr, 10), b = std::strtoul(argv[3], nullptr, 10);
    mpfr_t x, c, s;
    mpfr_inits2(256, x, c, s, static_cast<mpfr_ptr>(nullptr));
    Counts counts;
    if (mode == "turns") {
        check_turns(a, std::max(1ul, b), x, c, s, counts);
    } else if (mode == "range") {
        for (unsigned long r = a; r < a + b && r < ANGLES; ++r) check(r, x, c, s, counts);
    } else if (mode == "every") {
        for (unsigned long k = 0; k < b && k * a < ANGLES; ++k) check(k * a, x, c, s, counts);
    } else {
        std::mt19937_64 random(b);
        for (unsigned long k = 0; k < a; ++k) check(random() % ANGLES, x, c, s, counts);
    }
    mpfr_clears(x, c, s, static_cast<mpfr_ptr>(nullptr));
    std::printf("%lu angles: %lu wrong, %lu unlike the C library's, %lu by the accurate path\n", counts.checked,
                counts.wrong, counts.unlike_libc, counts.accurate);
    return counts.wrong == 0 ? 0 : 1;
}
