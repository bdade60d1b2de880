// SPDX-License-Identifier: MIT
// The engine's cosines and sines against MPFR's, correctly rounded: of the
// exact fractions of a turn of the sizes that are not powers of two, and every
// angle of a range of the 2^30-point plan's 2^29 (those of every smaller
// plan among them, since entry r of N points is entry 2r of 2N), or a random
// sample of them; each as doubles and as floats, MPFR's value rounded once
// to each. Prints one line: how many were checked, how many were wrong (the
// check fails on any), how many differ from the C library's cos and sin, and
// how many the accurate path decided; then the same two counts of the
// floats. .ci/twiddle-check runs it on every core.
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
    unsigned long checked = 0, wrong = 0, unlike_libc = 0, accurate = 0, wrong_floats = 0, accurate_floats = 0;
};

template <class R>
bool same(R a, R b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The float nearest MPFR's value, an exact zero as +0.
float float_of(mpfr_t v) { return mpfr_get_flt(v, MPFR_RNDN) + 0.0f; }

// The floats of the engine against MPFR's, rounded once from its 256 bits.
void check_floats(ComplexOf<float> own, float cosine, float sine, const char* what, Counts& counts) {
    if (same(own.re, cosine) && same(own.im, sine)) return;
    if (counts.wrong_floats < 10) {
        std::fprintf(stderr, "twiddle_check: %s as floats: (%a, %a), correctly rounded (%a, %a)\n", what,
                     static_cast<double>(own.re), static_cast<double>(own.im), static_cast<double>(cosine),
                     static_cast<double>(sine));
    }
    ++counts.wrong_floats;
}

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
    const std::string what = "angle " + std::to_string(r);
    check_floats(transform_trig::cosine_sine<float>(theta), float_of(c), float_of(s), what.c_str(), counts);
    if (!transform_trig::quick_path_decides<float>(theta)) ++counts.accurate_floats;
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
        const float float_cosine = exact_zero_cosine ? 0.0f : float_of(c), float_sine = exact_zero_sine ? 0.0f : float_of(s);
        const std::string what = std::to_string(r) + "/" + std::to_string(n) + " of a turn";
        check_floats(transform_trig::turn_cosine_sine<float>(r, n), float_cosine, float_sine, what.c_str(), counts);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc != 4 || (mode != "range" && mode != "sample" && mode != "every" && mode != "turns")) {
        std::printf("usage: twiddle_check range FIRST COUNT | every STEP COUNT | sample COUNT SEED | turns N STEP\n"
                    "Checks the engine's cosine and sine of the angles r * 2pi / 2^30, r from 0 to 2^29 - 1, against\n"
                    "MPFR's correctly rounded ones: COUNT of them from FIRST, every STEP-th, or COUNT at random;\n"
                    "or those of the exact angles 2pi r / N, every STEP-th r below N. Each as doubles and as floats.\n");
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
    std::printf("%lu angles: %lu wrong, %lu unlike the C library's, %lu by the accurate path, %lu wrong as floats, "
                "%lu floats by the accurate path\n",
                counts.checked, counts.wrong, counts.unlike_libc, counts.accurate, counts.wrong_floats,
                counts.accurate_floats);
    return counts.wrong == 0 && counts.wrong_floats == 0 ? 0 : 1;
}
