// SPDX-License-Identifier: MIT
// The large sizes, too slow and too big for the suite: for each log2 size on
// the command line, random data through the C interface forward and inverse,
// each bit for bit against the plain transcription with the same table, and,
// up to 2^24 points, within a few epsilon per stage of the long double
// transform (above, that transform alone takes minutes and 6 GB). Prints a
// line per step and exits 1 at the first difference.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fftdemo.h"
#include "bit_oracle.h"
#include "long_double_fft.h"
#include "grid_oracle.h"
#include "real_oracle.h"
#include "test_inputs.h"

namespace {

// The limit is inclusive: 2^24 points still get the long double comparison, while 2^25 stops after
// the bit comparison.
constexpr unsigned LONG_DOUBLE_MAX_LOG2 = 24;

// Compares bytes, not values, so 0.0 and -0.0 differ while two NaNs of the same bits agree, which
// == would judge the other way round. `b` must hold at least as many elements as `a`. `where`
// receives the index of the first difference and is left alone when the result is true.
bool same_bits(const std::vector<Complex>& a, const std::vector<Complex>& b, std::size_t* where) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof(Complex)) != 0) {
            *where = i;
            return false;
        }
    }
    return true;
}

// Transforms through the library first, then holds the result against the plain loop, then against
// long double where the size allows. Each path that returns false has already written its reason
// to stderr, so main only has to turn it into an exit status.
bool check(unsigned log2_size, int direction) {
    const std::size_t n = std::size_t{1} << log2_size;
    const char* name = direction == FFTDEMO_FORWARD ? "forward" : "inverse";
    // Gives each pair of size and direction its own data: size 10 uses seed 20 forward and 21
    // inverse. The input is rebuilt from this seed wherever it is needed again, as the transforms
    // overwrite their arrays.
    const unsigned seed = 2 * log2_size + (direction == FFTDEMO_FORWARD ? 0 : 1);
    std::vector<Complex> actual = make_input(Input::Random, n, seed);
    {
        // The plan lives only in this block, so its memory is released before the reference's
        // table and second array are allocated.
        fftdemo_plan* plan = nullptr;
        const int status = fftdemo_plan_create(&plan, n);
        if (status != FFTDEMO_OK) {
            std::fprintf(stderr, "large_size_check: 2^%u: %s\n", log2_size, fftdemo_status_text(status));
            return false;
        }
        // The cast hands the same memory to the C interface, which relies on Complex and
        // fftdemo_complex having the same layout. The result replaces the input in `actual`.
        fftdemo_transform(plan, reinterpret_cast<fftdemo_complex*>(actual.data()), direction);
        fftdemo_plan_destroy(plan);
    }
    std::printf("2^%u %s: transformed; the plain loop next\n", log2_size, name);
    // The next step can be long, and output to a pipe or file would otherwise sit in the buffer,
    // hiding how far the run has come.
    std::fflush(stdout);
    {
        // The table and the expected array end with this block, before the long double transform
        // needs its own memory.
        const std::vector<Complex> table = table_of(log2_size);
        std::vector<Complex> expected = make_input(Input::Random, n, seed);
        reference_transform(log2_size, table.data(), expected.data(), direction);
        std::size_t where = 0;
        if (!same_bits(actual, expected, &where)) {
            std::fprintf(stderr, "large_size_check: 2^%u %s: element %zu is (%.17g, %.17g), the plain loop's (%.17g, %.17g)\n",
                         log2_size, name, where, actual[where].re, actual[where].im, expected[where].re,
                         expected[where].im);
            return false;
        }
    }
    if (log2_size > LONG_DOUBLE_MAX_LOG2) {
        std::printf("2^%u %s: the plain loop's bits\n", log2_size, name);
        return true;
    }
    std::printf("2^%u %s: the plain loop's bits; long double next\n", log2_size, name);
    std::fflush(stdout);
    // The input is generated a third time here, since `actual` now holds the library's spectrum.
    const double error = relative_rms_error(actual.data(), long_double_fft(make_input(Input::Random, n, seed), log2_size, direction));
    // The bound grows with the number of stages: at 2^10 it is 2 * 2.22e-16 * 10, about 4.4e-15,
    // and at 2^24 about 1.07e-14.
    const double bound = 2.0 * std::numeric_limits<double>::epsilon() * log2_size;
    std::printf("2^%u %s: relative RMS error %.3g against long double, bound %.3g\n", log2_size, name, error, bound);
    // Written as a negation so that a NaN error, for which every comparison is false, fails the
    // check too.
    if (!(error < bound)) {
        std::fprintf(stderr, "large_size_check: 2^%u %s: the error %.3g is over %.3g\n", log2_size, name, error, bound);
        return false;
    }
    return true;
}

// The real transform of 2^log2_size random reals forward, and of its
// spectrum back, on one thread and on four, each bit for bit against the
// real oracle.
bool check_real(unsigned log2_size) {
    // A real input's spectrum is conjugate symmetric, so the bins from 0 to n / 2 hold all of it:
    // 8 reals give 5 bins.
    const std::size_t n = std::size_t{1} << log2_size, bins = n / 2 + 1;
    const std::vector<double> x = reals_of(Input::Random, n, 3 * log2_size);
    fftdemo_plan* plan = nullptr;
    const int status = fftdemo_plan_create_real(&plan, n);
    if (status != FFTDEMO_OK) {
        std::fprintf(stderr, "large_size_check: real 2^%u: %s\n", log2_size, fftdemo_status_text(status));
        return false;
    }
    std::vector<Complex> spectrum(bins);
    std::vector<double> back(n);
    const std::vector<Complex> expected = oracle_forward(x);
    // The inverse is computed from the oracle's spectrum, here and in the library call below, so
    // its comparison does not depend on the library's forward result.
    const std::vector<double> expected_back = oracle_inverse(expected, n);
    bool same = true;
    // A difference leaves the loop by break, not by return, so that the plan is still destroyed
    // below.
    for (unsigned threads : {1u, 4u}) {
        // The batch is one array, so the four-thread call has no separate arrays to share out
        // among its threads.
        fftdemo_real_forward_many(plan, x.data(), n, reinterpret_cast<fftdemo_complex*>(spectrum.data()), bins, 1,
                                  threads);
        std::size_t where = 0;
        if (!same_bits(spectrum, expected, &where)) {
            std::fprintf(stderr, "large_size_check: real 2^%u forward, %u threads: bin %zu differs from the oracle's\n",
                         log2_size, threads, where);
            same = false;
            break;
        }
        fftdemo_real_inverse_many(plan, reinterpret_cast<const fftdemo_complex*>(expected.data()), bins, back.data(), n,
                                  1, threads);
        if (std::memcmp(back.data(), expected_back.data(), n * sizeof(double)) != 0) {
            std::fprintf(stderr, "large_size_check: real 2^%u inverse, %u threads: differs from the oracle's\n",
                         log2_size, threads);
            same = false;
            break;
        }
        std::printf("2^%u real, %u thread%s: forward and inverse the oracle's bits\n", log2_size, threads, threads == 1 ? "" : "s");
        std::fflush(stdout);
    }
    fftdemo_plan_destroy(plan);
    return same;
}

// The 2-D and 3-D transforms of 2^22 values, complex and real, forward and
// inverse, on 1 and 4 threads through the C interface, each bit for bit
// against the composition of the 1-D oracles.
bool check_grids() {
    // Both shapes hold 2^22 values: 2^11 * 2^11, and 2^7 * 2^7 * 2^8.
    for (const Dims& dims : {Dims{2048, 2048}, Dims{128, 128, 256}}) {
        const std::size_t n = product(dims), bins = product(complex_dims(dims));
        fftdemo_plan *complex = nullptr, *real = nullptr;
        if (fftdemo_plan_create_nd(&complex, dims.size(), dims.data()) != FFTDEMO_OK ||
            fftdemo_plan_create_nd_real(&real, dims.size(), dims.data()) != FFTDEMO_OK) {
            std::fprintf(stderr, "large_size_check: no plan of %zu values\n", n);
            return false;
        }
        const std::vector<Complex> input = make_input(Input::Random, n, 22);
        const std::vector<double> x = reals_of(Input::Random, n, 23);
        // The oracles run once per shape, outside the thread loop, because the expected bits are
        // the same for every thread count.
        const std::vector<Complex> expected_forward = oracle_grid(input, dims, FFT_FORWARD);
        const std::vector<Complex> expected_inverse = oracle_grid(input, dims, FFT_INVERSE);
        const std::vector<Complex> expected_spectrum = oracle_real_grid_forward(x, dims);
        const std::vector<double> expected_back = oracle_real_grid_inverse(expected_spectrum, dims);
        bool same = true;
        for (unsigned threads : {1u, 4u}) {
            std::size_t where = 0;
            for (int direction : {FFTDEMO_FORWARD, FFTDEMO_INVERSE}) {
                // The transform works in place, so each direction and thread count starts from a
                // fresh copy of the input.
                std::vector<Complex> data = input;
                fftdemo_transform_many(complex, reinterpret_cast<fftdemo_complex*>(data.data()), 1, n, direction, threads);
                if (!same_bits(data, direction == FFTDEMO_FORWARD ? expected_forward : expected_inverse, &where)) {
                    std::fprintf(stderr, "large_size_check: %zu values, complex direction %d, %u threads: value %zu differs\n",
                                 n, direction, threads, where);
                    same = false;
                }
            }
            std::vector<Complex> spectrum(bins);
            std::vector<double> back(n);
            fftdemo_real_forward_many(real, x.data(), n, reinterpret_cast<fftdemo_complex*>(spectrum.data()), bins, 1,
                                      threads);
            fftdemo_real_inverse_many(real, reinterpret_cast<const fftdemo_complex*>(expected_spectrum.data()), bins,
                                      back.data(), n, 1, threads);
            if (!same_bits(spectrum, expected_spectrum, &where) ||
                std::memcmp(back.data(), expected_back.data(), n * sizeof(double)) != 0) {
                std::fprintf(stderr, "large_size_check: %zu values, real, %u threads: differs from the oracle's\n", n,
                             threads);
                same = false;
            }
            // All comparisons of one thread count run before this test, so one pass can report
            // several differences. Leaving by break lets both plans be destroyed before the
            // function returns false.
            if (!same) break;
            std::printf("%zu values in %zu dims, %u thread%s: complex and real, forward and inverse, the oracle's bits\n",
                        n, dims.size(), threads, threads == 1 ? "" : "s");
            std::fflush(stdout);
        }
        fftdemo_plan_destroy(complex);
        fftdemo_plan_destroy(real);
        if (!same) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Help is recognised only as the first argument. The same text serves a call without
    // arguments, which exits with 2 as a usage error, while a request for help exits with 0.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::printf("usage: large_size_check LOG2_SIZE... [grids]   (1 to 30; 2^27 needs about 9 GB of memory)\n"
                    "Checks forward and inverse transforms of random data at each size: the plain loop's\n"
                    "bits, and up to 2^24 the error against a long double transform; and the real transform\n"
                    "of random reals at each size, forward and inverse on 1 and 4 threads, against its oracle;\n"
                    "with grids, the 2-D and 3-D transforms of 2^22 values against their composition.\n");
        return argc < 2 ? 2 : 0;
    }
    std::vector<unsigned> sizes;
    bool grids = false;
    for (int i = 1; i < argc; ++i) {
        // The word may stand anywhere among the sizes; the grids still run after all of them.
        if (std::strcmp(argv[i], "grids") == 0) {
            grids = true;
            continue;
        }
        // atoi gives 0 for text that does not start with a number, which the range test then
        // refuses. All arguments are parsed before any transform runs, so a bad one ends the
        // program before the slow work begins.
        const int log2_size = std::atoi(argv[i]);
        if (log2_size < 1 || log2_size > 30) {
            std::fprintf(stderr, "large_size_check: '%s' is not a log2 size from 1 to 30\n", argv[i]);
            return 2;
        }
        sizes.push_back(static_cast<unsigned>(log2_size));
    }
    // Sizes run in the order given, and a repeated size runs again. With grids alone the list is
    // empty and this loop does nothing.
    for (unsigned log2_size : sizes) {
        for (int direction : {FFTDEMO_FORWARD, FFTDEMO_INVERSE}) {
            if (!check(log2_size, direction)) return 1;
        }
        if (!check_real(log2_size)) return 1;
    }
    if (grids && !check_grids()) return 1;
    std::printf("large_size_check: every size gave the oracles' bits\n");
    return 0;
}
