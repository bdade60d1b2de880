// SPDX-License-Identifier: MIT
// Many transforms and many threads: the engine's fftdemo_transform_many
// beside FFTW 3, in place, interleaved repetition by repetition so that both
// meet the machine in the same state.
//
//   --batches  independent buffers: batches of 64 KiB, 1 MiB and 16 MiB of
//              every size from 2 to 32768 points (a batch holds at least one), the engine on one thread against
//              one fftw_plan_many_dft (FFTW_MEASURE) over the batch, and the
//              engine on T threads against itself on one.
//   --threads  one transform of 2^18 to 2^24 points, the engine on one and on
//              T threads, against FFTW's threaded FFTW_MEASURE plan on T.
//
// Both modes measure the machine's in-place read+write bandwidth at 1 and T
// threads in the same run, over 1, 16 and 256 MiB in the batch mode and over
// each size's data in the thread mode, each also with the data just written
// by the calling thread, as a transform finds them. Before every timed call the input is
// copied back, untimed, so the values stay finite and normal (checked after
// the first call of each). T is min(4, the processors this process may run
// on) unless --workers says.
#include <fftw3.h>
#include <sched.h>

#include <algorithm>
#include <barrier>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fftdemo.h"
#include "machine.h"
#include "timing.h"

namespace {

unsigned affinity_processors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

struct Options {
    enum class Mode { Batches, Threads } mode = Mode::Batches;
    unsigned workers = 0;  // T; 0 until chosen
    int repetitions = 0;   // 0: by the size of the work
    std::string wisdom;
    unsigned largest = 0;  // the largest log2 size; 0: the mode's own
};

const char* const USAGE = "usage: many_bench [--batches | --threads] [--workers T] [--repetitions R] [--largest LOG2]\n"
                           "                  [--wisdom FILE]\n";

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::printf("%s", USAGE);
            std::printf(
                "--batches (the default) times batches of 64 KiB, 1 MiB and 16 MiB of every size from 2 to 32768\n"
                "points against fftw_plan_many_dft, and on T threads against one; --threads times one\n"
                "transform of 2^18 to 2^24 points on T threads against FFTW's threaded plan. Both measure\n"
                "the read+write bandwidth at 1 and T threads. T is min(4, the processors this process may\n"
                "run on) unless --workers says; --largest stops at 2^LOG2 points (default 2^15 and 2^24);\n"
                "--wisdom keeps FFTW_MEASURE's plans in FILE between runs.\n");
            std::exit(0);
        } else if (arg == "--batches") {
            options.mode = Options::Mode::Batches;
        } else if (arg == "--threads") {
            options.mode = Options::Mode::Threads;
        } else if (arg == "--workers" && has_value) {
            options.workers = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        } else if (arg == "--repetitions" && has_value) {
            options.repetitions = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--largest" && has_value) {
            options.largest = static_cast<unsigned>(std::atoi(argv[++i]));
        } else if (arg == "--wisdom" && has_value) {
            options.wisdom = argv[++i];
        } else {
            std::fprintf(stderr, "many_bench: unknown or incomplete argument '%s'\n%s", argv[i], USAGE);
            return false;
        }
    }
    if (options.workers == 0) options.workers = std::min(4u, affinity_processors());
    const unsigned smallest = options.mode == Options::Mode::Batches ? 1 : 18;
    if (options.largest == 0) options.largest = options.mode == Options::Mode::Batches ? 15 : 24;
    if (options.largest < smallest || options.largest > 26) {
        std::fprintf(stderr, "many_bench: --largest must be from %u to 26\n", smallest);
        return false;
    }
    return true;
}

// Random values in [-1, 1).
std::vector<double> random_values(std::size_t count, unsigned seed) {
    std::vector<double> values(count);
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (double& x : values) x = value(random);
    return values;
}

// The in-place read+write bandwidth over `bytes`, in GB/s, on `threads`
// threads, each on its own slice: each value multiplied by a one that the
// compiler cannot see. The median of the repetitions, timed between two
// barriers that every thread reaches. With `handed_over`, the calling thread
// writes the whole buffer before each repetition, untimed, as a caller does
// before a transform: the other threads then take their slices from its
// caches.
double bandwidth_gb_s(std::size_t bytes, unsigned threads, int repetitions, bool handed_over = false) {
    std::vector<double> data(bytes / sizeof(double), 1.0);
    volatile double one_source = 1.0;
    const double one = one_source;
    std::barrier<> meet(static_cast<std::ptrdiff_t>(threads));
    std::vector<double> times;
    auto work = [&](unsigned t) {
        const std::size_t slice = data.size() / threads;
        double* begin = data.data() + t * slice;
        for (int r = 0; r <= repetitions; ++r) {
            if (handed_over && t == 0) std::fill(data.begin(), data.end(), 1.0);
            meet.arrive_and_wait();
            const auto start = Clock::now();
            for (std::size_t i = 0; i < slice; ++i) begin[i] *= one;
            meet.arrive_and_wait();
            if (t == 0 && r > 0) times.push_back(seconds_since(start));  // the first warms up
        }
    };
    std::vector<std::thread> others;
    for (unsigned t = 1; t < threads; ++t) others.emplace_back(work, t);
    work(0);
    for (std::thread& other : others) other.join();
    return 2.0 * static_cast<double>(bytes) / median(times) / 1e9;
}

// FFTW_MEASURE's wisdom, read from and written to a file where one is given.
struct Wisdom {
    std::string file;
    explicit Wisdom(std::string file_) : file(std::move(file_)) {
        if (file.empty()) return;
        if (std::FILE* f = std::fopen(file.c_str(), "r")) {
            std::fclose(f);
            if (fftw_import_wisdom_from_filename(file.c_str()) == 0) {
                std::fprintf(stderr, "many_bench: %s is not FFTW wisdom\n", file.c_str());
                std::exit(1);
            }
        }
    }
    void keep() const {
        if (!file.empty()) fftw_export_wisdom_to_filename(file.c_str());
    }
};

bool all_finite = true;

void check(const double* data, std::size_t count) { all_finite = all_finite && finite_and_normal(data, count); }

int run_batches(const Options& options) {
    const unsigned T = options.workers;
    const Wisdom wisdom(options.wisdom);
    std::fprintf(stderr, "many_bench: bandwidth at 1 and %u threads\n", T);
    const int bandwidth_repetitions = 9;
    for (std::size_t bytes : {std::size_t{1} << 20, std::size_t{16} << 20, std::size_t{256} << 20}) {
        std::printf("# read+write bandwidth over %zu MiB, GB/s: %.1f at 1 thread, %.1f at %u; handed over by the "
                    "caller: %.1f at 1, %.1f at %u\n",
                    bytes >> 20, bandwidth_gb_s(bytes, 1, bandwidth_repetitions),
                    bandwidth_gb_s(bytes, T, bandwidth_repetitions), T,
                    bandwidth_gb_s(bytes, 1, bandwidth_repetitions, true),
                    bandwidth_gb_s(bytes, T, bandwidth_repetitions, true), T);
    }
    std::printf("%8s %6s %8s %12s %12s %10s %12s %10s\n", "batch", "N", "count", "engine_us", "fftw_many_us",
                "vs_fftw", "engine_Tx_us", "speedup");
    for (std::size_t batch_bytes : {std::size_t{64} << 10, std::size_t{1} << 20, std::size_t{16} << 20}) {
        for (unsigned log2_size = 1; log2_size <= options.largest; ++log2_size) {
            const std::size_t n = std::size_t{1} << log2_size;
            const std::size_t count = std::max<std::size_t>(1, batch_bytes / (n * sizeof(fftdemo_complex)));
            std::fprintf(stderr, "many_bench: %zu KiB batch of %zu points\n", batch_bytes >> 10, n);
            const std::vector<double> input = random_values(2 * n * count, log2_size);
            auto* data = static_cast<double*>(fftw_malloc(input.size() * sizeof(double)));
            std::memcpy(data, input.data(), input.size() * sizeof(double));
            auto* complex_data = reinterpret_cast<fftdemo_complex*>(data);
            fftdemo_plan* plan = nullptr;
            if (fftdemo_plan_create(&plan, n) != FFTDEMO_OK) return 1;
            const int size = static_cast<int>(n);
            fftw_plan many = fftw_plan_many_dft(1, &size, static_cast<int>(count), reinterpret_cast<fftw_complex*>(data),
                                                nullptr, 1, size, reinterpret_cast<fftw_complex*>(data), nullptr, 1,
                                                size, FFTW_FORWARD, FFTW_MEASURE);
            wisdom.keep();
            // Starts the pool's threads before the timing.
            fftdemo_transform_many(plan, complex_data, count, n, FFTDEMO_FORWARD, T);

            const int repetitions = options.repetitions > 0 ? options.repetitions : batch_bytes < (1u << 20) ? 301 : 21;
            std::vector<double> engine, fftw, engine_threads;
            for (int r = 0; r < repetitions; ++r) {
                engine.push_back(timed(data, input, [&] {
                    fftdemo_transform_many(plan, complex_data, count, n, FFTDEMO_FORWARD, 1);
                }));
                if (r == 0) check(data, input.size());
                fftw.push_back(timed(data, input, [&] { fftw_execute(many); }));
                if (r == 0) check(data, input.size());
                engine_threads.push_back(timed(data, input, [&] {
                    fftdemo_transform_many(plan, complex_data, count, n, FFTDEMO_FORWARD, T);
                }));
            }
            const double e = median(engine) * 1e6, f = median(fftw) * 1e6, et = median(engine_threads) * 1e6;
            std::printf("%6zuKi %6zu %8zu %12.2f %12.2f %10.2f %12.2f %10.2f\n", batch_bytes >> 10, n, count, e, f,
                        f / e, et, e / et);
            std::fflush(stdout);
            fftw_destroy_plan(many);
            fftdemo_plan_destroy(plan);
            fftw_free(data);
        }
    }
    return 0;
}

int run_threads(const Options& options) {
    const unsigned T = options.workers;
    fftw_init_threads();
    const Wisdom wisdom(options.wisdom);
    std::printf("%6s %10s %10s %10s %8s %8s %8s %8s %8s %8s\n", "log2N", "engine_ms", "engine_Tx", "fftw_Tx_ms",
                "speedup", "bw_1", "bw_T", "su/bw", "hand_T/1", "vs_fftw");
    for (unsigned log2_size = 18; log2_size <= options.largest; ++log2_size) {
        const std::size_t n = std::size_t{1} << log2_size;
        std::fprintf(stderr, "many_bench: 2^%u points on 1 and %u threads\n", log2_size, T);
        const std::vector<double> input = random_values(2 * n, log2_size);
        auto* data = static_cast<double*>(fftw_malloc(input.size() * sizeof(double)));
        std::memcpy(data, input.data(), input.size() * sizeof(double));
        auto* complex_data = reinterpret_cast<fftdemo_complex*>(data);
        fftdemo_plan* plan = nullptr;
        if (fftdemo_plan_create(&plan, n) != FFTDEMO_OK) return 1;
        fftw_plan_with_nthreads(static_cast<int>(T));
        fftw_plan threaded = fftw_plan_dft_1d(static_cast<int>(n), reinterpret_cast<fftw_complex*>(data),
                                              reinterpret_cast<fftw_complex*>(data), FFTW_FORWARD, FFTW_MEASURE);
        wisdom.keep();
        fftdemo_transform_many(plan, complex_data, 1, n, FFTDEMO_FORWARD, T);

        const int repetitions = options.repetitions > 0 ? options.repetitions : log2_size < 22 ? 21 : 7;
        std::vector<double> one, many, fftw;
        for (int r = 0; r < repetitions; ++r) {
            one.push_back(timed(data, input, [&] { fftdemo_transform_many(plan, complex_data, 1, n, FFTDEMO_FORWARD, 1); }));
            if (r == 0) check(data, input.size());
            many.push_back(timed(data, input, [&] { fftdemo_transform_many(plan, complex_data, 1, n, FFTDEMO_FORWARD, T); }));
            if (r == 0) check(data, input.size());
            fftw.push_back(timed(data, input, [&] { fftw_execute(threaded); }));
        }
        const std::size_t bytes = n * sizeof(fftdemo_complex);
        const double bw1 = bandwidth_gb_s(bytes, 1, repetitions), bwT = bandwidth_gb_s(bytes, T, repetitions);
        const double handed = bandwidth_gb_s(bytes, T, repetitions, true) / bandwidth_gb_s(bytes, 1, repetitions, true);
        const double e1 = median(one) * 1e3, eT = median(many) * 1e3, fT = median(fftw) * 1e3;
        std::printf("%6u %10.3f %10.3f %10.3f %8.2f %8.1f %8.1f %8.2f %8.2f %8.2f\n", log2_size, e1, eT, fT, e1 / eT, bw1,
                    bwT, (e1 / eT) / (bwT / bw1), handed, fT / eT);
        std::fflush(stdout);
        fftw_destroy_plan(threaded);
        fftdemo_plan_destroy(plan);
        fftw_free(data);
    }
    fftw_cleanup_threads();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    std::printf("# %s, %.2f GHz; engine kernel %s, FFTW %s; T = %u threads\n", processor_description().c_str(),
                core_clock_ghz(), fftdemo_kernel(), fftw_version, options.workers);
    const int status = options.mode == Options::Mode::Batches ? run_batches(options) : run_threads(options);
    if (status != 0) {
        std::fprintf(stderr, "many_bench: a plan could not be made\n");
        return status;
    }
    if (!all_finite) {
        std::fprintf(stderr, "many_bench: a transform's values did not stay finite and normal\n");
        return 1;
    }
    return 0;
}
