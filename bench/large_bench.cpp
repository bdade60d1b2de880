// SPDX-License-Identifier: MIT
// The engine's C interface beside FFTW 3 from 2^16 points up, where the data
// leave the caches: one thread, in place, interleaved round by round, so
// that every library meets the machine in the same state.
//
// Each round times, per size: the engine's forward transform, FFTW's plans
// made with FFTW_MEASURE and with FFTW_ESTIMATE, and the floor, one
// read-and-write pass over the same data (a multiplication by one), which
// measures the bandwidth that the data see at that size. Before every timed
// call the input is copied back, untimed, so the values stay finite and
// normal (checked after the first call of each). The table gives the median
// of the rounds, the ratios, and the engine's time over two such passes.
//
// FFTW_MEASURE's plans come from wisdom, kept in --wisdom FILE: made the
// first time (its planning time is then shown) and read from the file after.
// The engine's plan is made afresh in every run; its creation time is shown.
#include <fftw3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
    unsigned first = 16;
    unsigned last = 24;
    int rounds = 7;
    std::string wisdom;
    bool engine_only = false;
};

const char* const USAGE =
    "usage: large_bench [--from LOG2] [--to LOG2] [--rounds R] [--wisdom FILE] [--engine-only]\n";

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::printf("%s", USAGE);
            std::printf("Times the engine, FFTW_MEASURE, FFTW_ESTIMATE and a read-write pass, one thread,\n"
                        "in place, for N = 2^from to 2^to (default 16 to 24), and prints the medians.\n"
                        "--engine-only times the engine alone and ends with the peak resident memory.\n");
            std::exit(0);
        } else if (arg == "--from" && has_value) {
            options.first = static_cast<unsigned>(std::atoi(argv[++i]));
        } else if (arg == "--to" && has_value) {
            options.last = static_cast<unsigned>(std::atoi(argv[++i]));
        } else if (arg == "--rounds" && has_value) {
            options.rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--wisdom" && has_value) {
            options.wisdom = argv[++i];
        } else if (arg == "--engine-only") {
            options.engine_only = true;
        } else {
            std::fprintf(stderr, "large_bench: unknown or incomplete argument '%s'\n%s", argv[i], USAGE);
            return false;
        }
    }
    if (options.first > options.last || options.last > 30) {
        std::fprintf(stderr, "large_bench: sizes must run from low to high, up to 2^30\n");
        return false;
    }
    return true;
}

// A read and a write of every value, which no compiler may skip: each is
// multiplied by a one that it cannot see.
void read_write_pass(double* data, std::size_t count, double one) {
    for (std::size_t i = 0; i < count; ++i) data[i] *= one;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    // FFTW_MEASURE's wisdom so far, kept as text between the plans.
    std::string wisdom;
    if (!options.wisdom.empty()) {
        if (std::FILE* file = std::fopen(options.wisdom.c_str(), "r")) {
            std::fclose(file);
            if (fftw_import_wisdom_from_filename(options.wisdom.c_str()) == 0) {
                std::fprintf(stderr, "large_bench: %s is not FFTW wisdom\n", options.wisdom.c_str());
                return 1;
            }
            char* text = fftw_export_wisdom_to_string();
            wisdom = text;
            fftw_free(text);
        }
    }
    std::printf("# %s, %.2f GHz; engine kernel %s, FFTW %s\n", processor_description().c_str(), core_clock_ghz(),
                fftdemo_kernel(), fftw_version);
    std::printf("%6s %10s %10s %10s %8s %8s %8s %10s %10s\n", "log2N", "engine_ms", "measure_ms", "estimate_ms",
                "vs_meas", "vs_est", "vs_floor", "plan_s", "fftw_plan_s");
    volatile double one_source = 1.0;
    const double one = one_source;
    bool all_finite = true;

    for (unsigned log2_size = options.first; log2_size <= options.last; ++log2_size) {
        const std::size_t n = std::size_t{1} << log2_size;
        std::fprintf(stderr, "large_bench: 2^%u points\n", log2_size);
        std::vector<double> input(2 * n);
        std::mt19937_64 random(log2_size);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        for (double& x : input) x = value(random);
        auto* data = static_cast<double*>(fftw_malloc(input.size() * sizeof(double)));
        auto* complex_data = reinterpret_cast<fftdemo_complex*>(data);
        auto* fftw_data = reinterpret_cast<fftw_complex*>(data);
        std::memcpy(data, input.data(), input.size() * sizeof(double));  // touch every page first

        auto start = Clock::now();
        fftdemo_plan* plan = nullptr;
        if (fftdemo_plan_create(&plan, n) != FFTDEMO_OK) {
            std::fprintf(stderr, "large_bench: no plan for 2^%u points\n", log2_size);
            return 1;
        }
        const double plan_seconds = seconds_since(start);

        fftw_plan measure = nullptr;
        fftw_plan estimate = nullptr;
        double fftw_plan_seconds = 0;
        if (!options.engine_only) {
            // FFTW hands what FFTW_MEASURE learned to any later plan of the
            // same size, FFTW_ESTIMATE's too: the estimate is planned with no
            // wisdom at all, and the wisdom is taken back for the measured plan.
            fftw_forget_wisdom();
            estimate = fftw_plan_dft_1d(static_cast<int>(n), fftw_data, fftw_data, FFTW_FORWARD, FFTW_ESTIMATE);
            if (!wisdom.empty()) fftw_import_wisdom_from_string(wisdom.c_str());
            start = Clock::now();
            measure = fftw_plan_dft_1d(static_cast<int>(n), fftw_data, fftw_data, FFTW_FORWARD, FFTW_MEASURE);
            fftw_plan_seconds = seconds_since(start);
            char* learned = fftw_export_wisdom_to_string();
            wisdom = learned;
            fftw_free(learned);
            if (!options.wisdom.empty()) fftw_export_wisdom_to_filename(options.wisdom.c_str());
        }

        std::vector<double> engine, fftw_measure, fftw_estimate, pass;
        for (int round = 0; round < options.rounds; ++round) {
            engine.push_back(timed(data, input, [&] { fftdemo_transform(plan, complex_data, FFTDEMO_FORWARD); }));
            if (round == 0) all_finite = all_finite && finite_and_normal(data, input.size());
            if (!options.engine_only) {
                fftw_measure.push_back(timed(data, input, [&] { fftw_execute(measure); }));
                if (round == 0) all_finite = all_finite && finite_and_normal(data, input.size());
                fftw_estimate.push_back(timed(data, input, [&] { fftw_execute(estimate); }));
            }
            pass.push_back(timed(data, input, [&] { read_write_pass(data, input.size(), one); }));
        }
        const double engine_ms = median(engine) * 1e3;
        const double floor_ms = 2 * median(pass) * 1e3;
        if (options.engine_only) {
            std::printf("%6u %10.3f %10s %10s %8s %8s %8.2f %10.3f %10s\n", log2_size, engine_ms, "-", "-", "-", "-",
                        engine_ms / floor_ms, plan_seconds, "-");
        } else {
            const double measure_ms = median(fftw_measure) * 1e3;
            const double estimate_ms = median(fftw_estimate) * 1e3;
            std::printf("%6u %10.3f %10.3f %10.3f %8.2f %8.2f %8.2f %10.3f %10.3f\n", log2_size, engine_ms, measure_ms,
                        estimate_ms, measure_ms / engine_ms, estimate_ms / engine_ms, engine_ms / floor_ms,
                        plan_seconds, fftw_plan_seconds);
            fftw_destroy_plan(measure);
            fftw_destroy_plan(estimate);
        }
        std::fflush(stdout);
        fftdemo_plan_destroy(plan);
        fftw_free(data);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("# peak resident memory %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    if (!all_finite) {
        std::fprintf(stderr, "large_bench: a transform's values did not stay finite and normal\n");
        return 1;
    }
    return 0;
}
