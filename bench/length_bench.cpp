// SPDX-License-Identifier: MIT
// The complex transform of every length beside FFTW 3's (fftw_plan_dft_1d,
// FFTW_MEASURE, in place), one thread, chained: the forward transform called
// back to back on the same array, in short runs whose input is restored,
// untimed, before each, so that the values stay finite. Each call is timed
// in turn with the other library's, round by round, so that both meet the
// machine in the same state. A figure is FFTW's time over the engine's:
// above 1, the engine is faster.
//
// The sizes are those that users meet (a table of them, by default), or the
// ones given. Each round's figure is the best of a few runs; the table
// gives the median of the rounds' figures and their least and greatest.
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fftdemo.h"
#include "machine.h"
#include "timing.h"

namespace {

// Lengths of audio, images and grids, small factors and large primes.
const std::vector<std::size_t> USERS_SIZES = {
    12,    60,     100,     240,     360,     480,    640,    1000,  1080,  1920,  3000,    12288,  10000,
    44100, 48000,  100000,  1000000, 1594323, 390625, 823543, 17,    101,   1009,  10007,   65537,  1000003};

const char* const USAGE =
    "usage: length_bench [--rounds R] [SIZE...]\n"
    "  FFTW_MEASURE time over the engine's, complex, in place, one thread, for each SIZE\n"
    "  (default: the sizes that users meet, 12 to 10^6, 3^13, 5^8, 7^7, and primes)\n";

struct Options {
    int rounds = 7;
    std::vector<std::size_t> sizes;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(USAGE, stdout);
            std::exit(0);
        } else if (arg == "--rounds" && i + 1 < argc) {
            options.rounds = std::max(1, std::atoi(argv[++i]));
        } else if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos) {
            options.sizes.push_back(std::strtoull(arg.c_str(), nullptr, 10));
            if (options.sizes.back() == 0 || options.sizes.back() > (std::size_t{1} << 26)) {
                std::fprintf(stderr, "length_bench: size %s: sizes are from 1 to 2^26\n%s", arg.c_str(), USAGE);
                return false;
            }
        } else {
            std::fprintf(stderr, "length_bench: unknown or incomplete option %s\n%s", arg.c_str(), USAGE);
            return false;
        }
    }
    if (options.sizes.empty()) options.sizes = USERS_SIZES;
    return true;
}

// Calls of one run: each multiplies the values by about sqrt(N), and a run
// keeps them below 10^150; and about 2^18 values' worth of work a run.
std::size_t calls_for(std::size_t n) {
    const auto finite = static_cast<std::size_t>(300.0 / std::max(1.0, std::log10(static_cast<double>(n))));
    return std::max<std::size_t>(1, std::min(finite, (std::size_t{1} << 18) / n));
}

// A call's seconds: the best of three runs of `calls` calls, each run after
// the input is restored, untimed.
template <class Call>
double best_call(double* data, const std::vector<double>& input, std::size_t calls, Call call) {
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        std::memcpy(data, input.data(), input.size() * sizeof(double));
        const auto start = Clock::now();
        for (std::size_t k = 0; k < calls; ++k) call();
        best = std::min(best, seconds_since(start) / static_cast<double>(calls));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    std::printf("# %s, %.2f GHz; engine kernel %s, FFTW %s\n", processor_description().c_str(), core_clock_ghz(),
                fftdemo_kernel(), fftw_version);
    std::printf("%9s %12s %12s %20s\n", "N", "engine_us", "fftw_us", "fftw_over_engine");
    bool all_finite = true;
    for (const std::size_t n : options.sizes) {
        std::fprintf(stderr, "length_bench: %zu points\n", n);
        const std::vector<double> input = random_doubles(2 * n, static_cast<unsigned>(n));
        auto* data = static_cast<double*>(fftw_malloc(2 * n * sizeof(double)));
        auto* complex_data = reinterpret_cast<fftw_complex*>(data);
        const fftw_plan fftw = fftw_plan_dft_1d(static_cast<int>(n), complex_data, complex_data, FFTW_FORWARD, FFTW_MEASURE);
        fftdemo_plan* plan = nullptr;
        if (fftw == nullptr || fftdemo_plan_create(&plan, n) != FFTDEMO_OK) {
            std::fprintf(stderr, "length_bench: no plan for %zu points\n", n);
            return 1;
        }
        auto* values = reinterpret_cast<fftdemo_complex*>(data);
        const std::size_t calls = calls_for(n);
        std::vector<double> engine_times, fftw_times, ratios;
        for (int round = 0; round < options.rounds; ++round) {
            const double engine = best_call(data, input, calls, [&] { fftdemo_transform(plan, values, FFTDEMO_FORWARD); });
            all_finite = all_finite && finite_and_normal(data, 2 * n);
            const double theirs = best_call(data, input, calls, [&] { fftw_execute(fftw); });
            engine_times.push_back(engine);
            fftw_times.push_back(theirs);
            ratios.push_back(theirs / engine);
        }
        std::printf("%9zu %12.3f %12.3f %20s\n", n, median(engine_times) * 1e6, median(fftw_times) * 1e6,
                    shown(spread_of(ratios)).c_str());
        std::fflush(stdout);
        fftw_destroy_plan(fftw);
        fftdemo_plan_destroy(plan);
        fftw_free(data);
    }
    if (!all_finite) {
        std::fprintf(stderr, "length_bench: a value left the normal doubles\n");
        return 1;
    }
    return 0;
}
