// SPDX-License-Identifier: MIT
// 2-D and 3-D transforms beside FFTW 3 (FFTW_MEASURE, in place): complex
// 2-D against fftw_plan_dft_2d, 3-D against fftw_plan_dft_3d, and real 2-D
// against fftw_plan_dft_r2c_2d in the padded layout, on one thread, and from
// 1024 x 1024 up on T threads against FFTW's threaded plans. Each call is
// timed in turn with its peer, round by round; a figure is FFTW's time over
// the engine's, the median of the rounds with their least and greatest.
#include <fftw3.h>
#include <sched.h>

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

// Zero workers means not chosen yet; main then fills it in. The two sizes are limits of loops that
// double the side, so 3000 for the 2-D one stops at 2048, and anything under 64 runs no 2-D case.
struct Options {
    int rounds = 5;
    unsigned workers = 0;
    std::size_t largest_2d = 4096, largest_3d = 256;
};

const char* const USAGE =
    "usage: grid_bench [--rounds R] [--workers T] [--largest-2d N] [--largest-3d N]\n"
    "2-D and 3-D transforms beside FFTW's (FFTW_MEASURE, in place), on one thread and on T threads\n"
    "(default min(4, the processors this process may run on)); 2-D from 64 x 64 to N x N (default 4096),\n"
    "3-D from 32^3 to N^3 (default 256).\n";

// False means the message is already on stderr and main leaves with status 2. An option that needs
// a value but comes last fails its has_value test and falls through to the error branch. A
// repeated option keeps its last value.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "-h" || arg == "--help") {
            std::fputs(USAGE, stdout);
            std::exit(0);
        } else if (arg == "--rounds" && has_value) {
            // Text that is not a number reads as 0 and is raised to 1, so compare has at least one
            // round to take a median of.
            options.rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--workers" && has_value) {
            // Raised to at least 1, which keeps 0 free to mean that no count was given.
            options.workers = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        } else if (arg == "--largest-2d" && has_value) {
            options.largest_2d = static_cast<std::size_t>(std::atoll(argv[++i]));
        } else if (arg == "--largest-3d" && has_value) {
            options.largest_3d = static_cast<std::size_t>(std::atoll(argv[++i]));
        } else {
            std::fprintf(stderr, "grid_bench: unknown or incomplete option %s\n%s", arg.c_str(), USAGE);
            return false;
        }
    }
    return true;
}

// Counts the processors in this process's affinity mask, so a run pinned to two of them gets 2
// however many the machine has. A mask that cannot be read counts as 1.
unsigned affinity_processors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

// Shared by every case. Once false it stays false, and main reads it after the whole table is
// printed.
bool all_finite = true;

// The engine's call and FFTW's, each forward then back so that the values
// stay the input's (FFTW's back divided by N with a loop of its own), timed
// in turn for the rounds, each time enough calls for about 4 ms of work;
// FFTW's time over the engine's.
template <class Engine, class Fftw>
Spread compare(const Options& options, double* data, std::size_t doubles, Engine engine, Fftw fftw, double* time) {
    std::vector<double> ratios, times;
    // Fewer calls as the data grow: 64 x 64 complex is 8192 doubles and gets 256 calls, 1024 x
    // 1024 is 2^21 doubles and gets one. Beyond that the quotient is 0, hence the floor of 1.
    const std::size_t calls = std::max<std::size_t>(1, (std::size_t{1} << 21) / doubles);
    for (int round = 0; round < options.rounds; ++round) {
        auto start = Clock::now();
        for (std::size_t k = 0; k < calls; ++k) engine();
        const double engine_seconds = seconds_since(start) / static_cast<double>(calls);
        // Sits between the two timed spans, so its pass over the data is charged to neither side.
        // The data are not restored between rounds: each side starts from what the other left.
        all_finite = all_finite && finite_and_normal(data, doubles);
        start = Clock::now();
        for (std::size_t k = 0; k < calls; ++k) fftw();
        const double fftw_seconds = seconds_since(start) / static_cast<double>(calls);
        // Above 1 the engine was the faster. Dividing within a round lets a slow spell that covers
        // both sides largely cancel out.
        ratios.push_back(fftw_seconds / engine_seconds);
        times.push_back(engine_seconds);
    }
    *time = median(times);
    return spread_of(ratios);
}

// Takes seconds and shows milliseconds for one forward and inverse pair. The flush lets each row
// appear as soon as its case ends, even through a pipe.
void print(const char* kind, const std::string& shape, unsigned threads, double seconds, const Spread& s) {
    std::printf("%-8s %-14s %7u %12.3f %6.2f (%4.2f-%4.2f)\n", kind, shape.c_str(), threads, seconds * 1e3, s.median,
                s.least, s.greatest);
    std::fflush(stdout);
}

// A complex array of `dims`, the engine against FFTW's plan of the same dims.
void complex_case(const Options& options, const std::vector<int>& dims, unsigned threads) {
    std::size_t n = 1;
    std::string shape = std::to_string(dims[0]);
    for (std::size_t a = 1; a < dims.size(); ++a) shape.append("x").append(std::to_string(dims[a]));
    for (int d : dims) n *= static_cast<std::size_t>(d);
    std::fprintf(stderr, "grid_bench: complex %s, %u thread(s)\n", shape.c_str(), threads);
    auto* data = static_cast<fftw_complex*>(fftw_malloc(n * sizeof(fftw_complex)));
    // Applies only to plans made after it, so it has to come before both of them.
    fftw_plan_with_nthreads(static_cast<int>(threads));
    fftw_plan forward = fftw_plan_dft(static_cast<int>(dims.size()), dims.data(), data, data, FFTW_FORWARD, FFTW_MEASURE);
    fftw_plan backward = fftw_plan_dft(static_cast<int>(dims.size()), dims.data(), data, data, FFTW_BACKWARD, FFTW_MEASURE);
    // Filled only after planning, because FFTW_MEASURE overwrites the array while it tries out
    // algorithms.
    const std::vector<double> input = random_doubles(2 * n, static_cast<unsigned>(n));
    std::memcpy(data, input.data(), input.size() * sizeof(double));
    std::vector<std::size_t> sizes(dims.begin(), dims.end());
    fftdemo_plan* plan = nullptr;
    if (fftdemo_plan_create_nd(&plan, sizes.size(), sizes.data()) != FFTDEMO_OK) std::exit(1);
    auto* values = reinterpret_cast<fftdemo_complex*>(data);
    // FFTW leaves its transforms unscaled, so a forward and backward pair multiplies the values by
    // n, 4096 for 64 x 64. Without this factor they would grow with every call.
    const double scale = 1.0 / static_cast<double>(n);
    double seconds = 0;
    const Spread s = compare(options, reinterpret_cast<double*>(data), 2 * n, [&] {
        fftdemo_transform_many(plan, values, 1, n, FFTDEMO_FORWARD, threads);
        fftdemo_transform_many(plan, values, 1, n, FFTDEMO_INVERSE, threads);
    }, [&] {
        fftw_execute(forward);
        fftw_execute(backward);
        // Runs inside the timed call, so it counts towards FFTW's time.
        for (std::size_t k = 0; k < 2 * n; ++k) reinterpret_cast<double*>(data)[k] *= scale;
    }, &seconds);
    print("complex", shape, threads, seconds, s);
    fftw_destroy_plan(forward);
    fftw_destroy_plan(backward);
    fftdemo_plan_destroy(plan);
    fftw_free(data);
}

// A real image of rows x columns in place (the padded layout), the engine
// against fftw_plan_dft_r2c_2d and c2r_2d.
void real_case(const Options& options, int rows, int columns, unsigned threads) {
    // A row of real values becomes columns / 2 + 1 complex ones, and in place it needs room for
    // them: 64 columns take 33 complex, or 66 doubles, the last two padding. Here n counts complex
    // values with the padding, 64 x 33 = 2112 for a 64 x 64 image.
    const std::size_t row = static_cast<std::size_t>(columns) / 2 + 1, n = static_cast<std::size_t>(rows) * row;
    const std::string shape = std::to_string(rows) + "x" + std::to_string(columns);
    std::fprintf(stderr, "grid_bench: real %s, %u thread(s)\n", shape.c_str(), threads);
    auto* data = static_cast<fftw_complex*>(fftw_malloc(n * sizeof(fftw_complex)));
    auto* reals = reinterpret_cast<double*>(data);
    fftw_plan_with_nthreads(static_cast<int>(threads));
    fftw_plan forward = fftw_plan_dft_r2c_2d(rows, columns, reals, data, FFTW_MEASURE);
    fftw_plan backward = fftw_plan_dft_c2r_2d(rows, columns, data, reals, FFTW_MEASURE);
    const std::vector<double> input = random_doubles(2 * n, static_cast<unsigned>(n));
    std::memcpy(data, input.data(), input.size() * sizeof(double));
    const std::size_t sizes[] = {static_cast<std::size_t>(rows), static_cast<std::size_t>(columns)};
    fftdemo_plan* plan = nullptr;
    if (fftdemo_plan_create_nd_real(&plan, 2, sizes) != FFTDEMO_OK) std::exit(1);
    auto* values = reinterpret_cast<fftdemo_complex*>(data);
    // Divides by the real points of the image, not by the padded size: 4096 for 64 x 64, though
    // the buffer holds 4224 doubles.
    const double scale = 1.0 / (static_cast<double>(rows) * columns);
    double seconds = 0;
    const Spread s = compare(options, reals, 2 * n, [&] {
        fftdemo_real_forward_many(plan, reals, 2 * n, values, n, 1, threads);
        fftdemo_real_inverse_many(plan, values, n, reals, 2 * n, 1, threads);
    }, [&] {
        fftw_execute(forward);
        fftw_execute(backward);
        for (std::size_t k = 0; k < 2 * n; ++k) reals[k] *= scale;
    }, &seconds);
    print("real", shape, threads, seconds, s);
    fftw_destroy_plan(forward);
    fftw_destroy_plan(backward);
    fftdemo_plan_destroy(plan);
    fftw_free(data);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    if (options.workers == 0) options.workers = std::min(4u, affinity_processors());
    // Has to come before the cases, which set a thread count for their plans.
    fftw_init_threads();
    std::printf("# %s, %.2f GHz; engine kernel %s, FFTW %s; T = %u\n", processor_description().c_str(),
                core_clock_ghz(), fftdemo_kernel(), fftw_version, options.workers);
    std::printf("# each figure: FFTW_MEASURE's time over the engine's, a forward and an inverse, in place\n");
    // The column widths match those in print and have to change with them.
    std::printf("%-8s %-14s %7s %12s %s\n", "kind", "shape", "threads", "engine_ms", "vs_fftw (least-greatest)");
    for (std::size_t side = 64; side <= options.largest_2d; side *= 2) {
        const int d = static_cast<int>(side);
        complex_case(options, {d, d}, 1);
        real_case(options, d, d, 1);
        // With one worker these rows would only repeat the ones above.
        if (side >= 1024 && options.workers > 1) {
            complex_case(options, {d, d}, options.workers);
            real_case(options, d, d, options.workers);
        }
    }
    for (std::size_t side = 32; side <= options.largest_3d; side *= 2) {
        const int d = static_cast<int>(side);
        complex_case(options, {d, d, d}, 1);
        // The threaded rows start at 128^3, or 2^21 points, twice the 1024 x 1024 where the 2-D
        // ones start.
        if (side >= 128 && options.workers > 1) complex_case(options, {d, d, d}, options.workers);
    }
    // Valid only once no FFTW plan is left; each case destroys its own before it returns.
    fftw_cleanup_threads();
    if (!all_finite) {
        std::fprintf(stderr, "grid_bench: a transform's values did not stay finite and normal\n");
        return 1;
    }
    return 0;
}
