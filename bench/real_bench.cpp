// SPDX-License-Identifier: MIT
// The real-input transform beside FFTW 3's r2c and c2r (FFTW_MEASURE), and
// beside the engine's own complex transform of the same N; each call timed
// in turn with the others, round by round, so that all meet the machine in
// the same state. A figure is FFTW's time (or the complex transform's) over
// the engine's real one: above 1, the engine's real transform is faster.
//
//   --chained  one transform at a time, out of place, called back to back
//              on the same arrays: in cache for the small sizes, out of it
//              for the large ones; forward and inverse, 2^10 to 2^24; and in
//              place (a forward and an inverse, halved) against the complex
//              transform.
//   --batches  batches of 64 KiB and 16 MiB of reals, 16 to 32768 points,
//              the engine's fftdemo_real_forward_many on one thread against
//              one fftw_plan_many_dft_r2c over the batch.
//
// Each round's figure is the best of a few calls; the table gives the median
// of the rounds' figures and their least and greatest.
#include <fftw3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fftdemo.h"
#include "machine.h"
#include "timing.h"

namespace {

struct Options {
    bool chained = true;
    bool batches = true;
    unsigned first = 10, last = 24;
    int rounds = 9;
};

const char* const USAGE =
    "usage: real_bench [--chained | --batches] [--from LOG2] [--to LOG2] [--rounds R]\n"
    "The real-input transform beside FFTW's r2c and c2r (FFTW_MEASURE) and the engine's complex transform.\n"
    "  --chained     one transform at a time, forward and inverse, 2^10 to 2^24 points (--from, --to)\n"
    "  --batches     batches of 64 KiB and 16 MiB of reals, 16 to 32768 points, against plan_many_dft_r2c\n"
    "  --rounds R    rounds of each measurement (default 9)\n";

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "-h" || arg == "--help") {
            std::fputs(USAGE, stdout);
            std::exit(0);
        } else if (arg == "--chained") {
            options.batches = false;
        } else if (arg == "--batches") {
            options.chained = false;
        } else if (arg == "--from" && has_value) {
            options.first = static_cast<unsigned>(std::atoi(argv[++i]));
        } else if (arg == "--to" && has_value) {
            options.last = static_cast<unsigned>(std::atoi(argv[++i]));
        } else if (arg == "--rounds" && has_value) {
            options.rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "real_bench: unknown or incomplete option %s\n%s", arg.c_str(), USAGE);
            return false;
        }
    }
    if (options.first > options.last || options.last > 26) {
        std::fprintf(stderr, "real_bench: --from %u --to %u: sizes from 2^0 to 2^26, the first not above the last\n",
                     options.first, options.last);
        return false;
    }
    return true;
}

// Calls of `call` enough to take about a millisecond, the best of three such
// runs, a call's seconds.
template <class Call>
double best_call(Call call, std::size_t calls) {
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        for (std::size_t k = 0; k < calls; ++k) call();
        best = std::min(best, seconds_since(start) / static_cast<double>(calls));
    }
    return best;
}

std::size_t calls_for(std::size_t values) { return std::max<std::size_t>(1, (std::size_t{1} << 18) / values); }

bool all_finite = true;

void run_chained(const Options& options) {
    std::printf("\n## chained, out of place: FFTW_MEASURE r2c/c2r time over the engine's; the engine's complex "
                "transform of N over its real one\n");
    std::printf("%6s %11s %11s %20s %20s %20s %20s %20s\n", "log2N", "real_us", "inverse_us", "vs_r2c", "vs_c2r",
                "vs_complex", "inverse_vs_complex", "in_place_vs_complex");
    for (unsigned log2_size = std::max(options.first, 1u); log2_size <= options.last; ++log2_size) {
        const std::size_t n = std::size_t{1} << log2_size, bins = n / 2 + 1;
        std::fprintf(stderr, "real_bench: chained, 2^%u points\n", log2_size);
        const std::vector<double> input = random_doubles(n, log2_size);
        auto* reals = static_cast<double*>(fftw_malloc(n * sizeof(double)));
        auto* spectrum = static_cast<fftw_complex*>(fftw_malloc(bins * sizeof(fftw_complex)));
        auto* complex_data = static_cast<fftw_complex*>(fftw_malloc(n * sizeof(fftw_complex)));
        std::vector<fftw_complex> spectrum_input(bins);
        fftw_plan r2c = fftw_plan_dft_r2c_1d(static_cast<int>(n), reals, spectrum, FFTW_MEASURE);
        fftw_plan c2r = fftw_plan_dft_c2r_1d(static_cast<int>(n), spectrum, reals, FFTW_MEASURE);
        fftdemo_plan *real_plan = nullptr, *complex_plan = nullptr;
        if (fftdemo_plan_create_real(&real_plan, n) != FFTDEMO_OK || fftdemo_plan_create(&complex_plan, n) != FFTDEMO_OK) {
            std::fprintf(stderr, "real_bench: no plan for 2^%u points\n", log2_size);
            std::exit(1);
        }
        auto* engine_spectrum = reinterpret_cast<fftdemo_complex*>(spectrum);
        auto* engine_complex = reinterpret_cast<fftdemo_complex*>(complex_data);
        std::memcpy(reals, input.data(), n * sizeof(double));
        fftdemo_real_forward(real_plan, reals, engine_spectrum);
        std::memcpy(spectrum_input.data(), spectrum, bins * sizeof(fftw_complex));
        for (std::size_t k = 0; k < n; ++k) engine_complex[k] = {input[k], 0.0};
        // The inverse's input is restored before each call: c2r overwrites it.
        const auto restore_spectrum = [&] { std::memcpy(spectrum, spectrum_input.data(), bins * sizeof(fftw_complex)); };
        const std::size_t calls = calls_for(n);
        std::vector<double> vs_r2c, vs_c2r, vs_complex, inverse_vs_complex, in_place_vs_complex, real_times,
            inverse_times;
        // In place: FFTW's padded layout, the reals in the first N doubles of
        // the N/2 + 1 complex values.
        std::vector<fftdemo_complex> padded(bins);
        auto* padded_reals = reinterpret_cast<double*>(padded.data());
        std::memcpy(padded_reals, input.data(), n * sizeof(double));
        for (int round = 0; round < options.rounds; ++round) {
            std::memcpy(reals, input.data(), n * sizeof(double));
            const double engine = best_call([&] { fftdemo_real_forward(real_plan, reals, engine_spectrum); }, calls);
            all_finite = all_finite && finite_and_normal(reinterpret_cast<double*>(spectrum), 2 * bins);
            const double fftw = best_call([&] { fftw_execute(r2c); }, calls);
            const double engine_inverse = best_call([&] {
                restore_spectrum();
                fftdemo_real_inverse(real_plan, engine_spectrum, reals);
            }, calls);
            const double fftw_inverse = best_call([&] {
                restore_spectrum();
                fftw_execute(c2r);
            }, calls);
            const double restoring = best_call(restore_spectrum, calls);
            // The complex transform alternates forward and inverse, so that
            // its values stay those of the input, and finite.
            int direction = FFTDEMO_FORWARD;
            const double complex = best_call([&] {
                fftdemo_transform(complex_plan, engine_complex, direction);
                direction = -direction;
            }, calls);
            // Forward and back, so that the values stay the input's.
            const double in_place = best_call([&] {
                fftdemo_real_forward(real_plan, padded_reals, padded.data());
                fftdemo_real_inverse(real_plan, padded.data(), padded_reals);
            }, calls);
            all_finite = all_finite && finite_and_normal(padded_reals, n);
            in_place_vs_complex.push_back(complex / (in_place / 2));
            real_times.push_back(engine);
            inverse_times.push_back(engine_inverse - restoring);
            vs_r2c.push_back(fftw / engine);
            vs_c2r.push_back((fftw_inverse - restoring) / (engine_inverse - restoring));
            vs_complex.push_back(complex / engine);
            inverse_vs_complex.push_back(complex / (engine_inverse - restoring));
        }
        std::printf("%6u %11.3f %11.3f %20s %20s %20s %20s %20s\n", log2_size, median(real_times) * 1e6,
                    median(inverse_times) * 1e6, shown(spread_of(vs_r2c)).c_str(), shown(spread_of(vs_c2r)).c_str(),
                    shown(spread_of(vs_complex)).c_str(), shown(spread_of(inverse_vs_complex)).c_str(),
                    shown(spread_of(in_place_vs_complex)).c_str());
        std::fflush(stdout);
        fftw_destroy_plan(r2c);
        fftw_destroy_plan(c2r);
        fftdemo_plan_destroy(real_plan);
        fftdemo_plan_destroy(complex_plan);
        fftw_free(reals);
        fftw_free(spectrum);
        fftw_free(complex_data);
    }
}

void run_batches(const Options& options) {
    for (const std::size_t bytes : {std::size_t{64} << 10, std::size_t{16} << 20}) {
        std::printf("\n## batches of %zu KiB of reals: plan_many_dft_r2c (FFTW_MEASURE) time over the engine's\n",
                    bytes >> 10);
        std::printf("%6s %8s %11s %20s\n", "log2N", "count", "engine_us", "vs_many_r2c");
        for (unsigned log2_size = 4; log2_size <= 15; ++log2_size) {
            const std::size_t n = std::size_t{1} << log2_size, bins = n / 2 + 1;
            const std::size_t count = std::max<std::size_t>(1, bytes / sizeof(double) / n);
            std::fprintf(stderr, "real_bench: batches of %zu KiB, 2^%u points\n", bytes >> 10, log2_size);
            const std::vector<double> input = random_doubles(n * count, log2_size);
            auto* reals = static_cast<double*>(fftw_malloc(n * count * sizeof(double)));
            auto* spectra = static_cast<fftw_complex*>(fftw_malloc(bins * count * sizeof(fftw_complex)));
            const int size = static_cast<int>(n);
            fftw_plan many = fftw_plan_many_dft_r2c(1, &size, static_cast<int>(count), reals, nullptr, 1,
                                                    static_cast<int>(n), spectra, nullptr, 1, static_cast<int>(bins),
                                                    FFTW_MEASURE);
            std::memcpy(reals, input.data(), input.size() * sizeof(double));
            fftdemo_plan* plan = nullptr;
            if (fftdemo_plan_create_real(&plan, n) != FFTDEMO_OK) std::exit(1);
            auto* engine_spectra = reinterpret_cast<fftdemo_complex*>(spectra);
            const std::size_t calls = calls_for(n * count);
            std::vector<double> ratios, times;
            for (int round = 0; round < options.rounds; ++round) {
                const double engine = best_call(
                    [&] { fftdemo_real_forward_many(plan, reals, n, engine_spectra, bins, count, 1); }, calls);
                all_finite = all_finite && finite_and_normal(reinterpret_cast<double*>(spectra), 2 * bins * count);
                const double fftw = best_call([&] { fftw_execute(many); }, calls);
                times.push_back(engine);
                ratios.push_back(fftw / engine);
            }
            std::printf("%6u %8zu %11.3f %20s\n", log2_size, count, median(times) * 1e6,
                        shown(spread_of(ratios)).c_str());
            std::fflush(stdout);
            fftw_destroy_plan(many);
            fftdemo_plan_destroy(plan);
            fftw_free(reals);
            fftw_free(spectra);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    std::printf("# %s, %.2f GHz; engine kernel %s, FFTW %s\n", processor_description().c_str(), core_clock_ghz(),
                fftdemo_kernel(), fftw_version);
    if (options.chained) run_chained(options);
    if (options.batches) run_batches(options);
    if (!all_finite) {
        std::fprintf(stderr, "real_bench: a transform's values did not stay finite and normal\n");
        return 1;
    }
    return 0;
}
