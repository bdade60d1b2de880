// SPDX-License-Identifier: MIT
// Single precision beside double and beside FFTW 3's fftwf_ plans
// (FFTW_MEASURE, in place, one thread), each call timed in turn with the
// other's, round by round, so that both meet the machine in the same state:
//   double   the engine's double transform's time over its single one at the
//            same N, chained, in cache (256 to 32768 points);
//   chained  FFTW's time over the engine's, the forward transform called back
//            to back on one array, at powers of two from 64 to 2^24 and at
//            the sizes that users meet;
//   batch    the same for a batch of arrays of N points side by side, 16 MiB
//            of them, out of cache (fftwf_plan_many_dft);
//   real     the same for real input, chained (fftwf_plan_dft_r2c_1d).
// Above 1, single precision (or the engine) is faster. The input is restored,
// untimed, before each short run, so that the values stay finite floats.
// Each round's figure is the best of three runs; a table gives the median of
// the rounds' figures and their least and greatest.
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

const char* const USAGE =
    "usage: single_bench [--rounds R] [--table double|chained|batch|real]... [SIZE...]\n"
    "  single precision's speed: over the engine's double (double), and FFTW's fftwf_ FFTW_MEASURE time\n"
    "  over the engine's, chained (chained), in batches of 16 MiB (batch) and of real input (real);\n"
    "  every table by default, each at its sizes, or at the SIZEs given\n";

// The sizes that users meet, as length_bench has them.
const std::vector<std::size_t> USERS_SIZES = {
    12,    60,     100,     240,     360,     480,    640,    1000,  1080,  1920,  3000,    12288,  10000,
    44100, 48000,  100000,  1000000, 1594323, 390625, 823543, 17,    101,   1009,  10007,   65537,  1000003};

std::vector<std::size_t> powers_of_two(unsigned from, unsigned to) {
    std::vector<std::size_t> sizes;
    for (unsigned k = from; k <= to; ++k) sizes.push_back(std::size_t{1} << k);
    return sizes;
}

struct Options {
    int rounds = 7;
    std::vector<std::string> tables;
    std::vector<std::size_t> sizes;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            std::exit(0);
        } else if (arg == "--rounds" && i + 1 < argc) {
            options.rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--table" && i + 1 < argc) {
            const std::string table = argv[++i];
            if (table != "double" && table != "chained" && table != "batch" && table != "real") {
                std::fprintf(stderr, "single_bench: --table is double, chained, batch or real, not '%s'\n",
                             table.c_str());
                return false;
            }
            options.tables.push_back(table);
        } else if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos) {
            options.sizes.push_back(std::strtoull(arg.c_str(), nullptr, 10));
            if (options.sizes.back() < 2 || options.sizes.back() > (std::size_t{1} << 24)) {
                std::fprintf(stderr, "single_bench: size %s: sizes are from 2 to 2^24\n", arg.c_str());
                return false;
            }
        } else {
            std::fprintf(stderr, "single_bench: unknown or incomplete option %s\n%s", arg.c_str(), USAGE);
            return false;
        }
    }
    if (options.tables.empty()) options.tables = {"double", "chained", "batch", "real"};
    return true;
}

// Calls of one run: each multiplies the values by about sqrt(N), and a run
// keeps them below 10^30, within the floats; and about 2^18 values' worth of
// work a run.
std::size_t calls_for(std::size_t n) {
    const auto finite = static_cast<std::size_t>(30.0 / std::max(1.0, std::log10(static_cast<double>(n))));
    return std::max<std::size_t>(1, std::min(finite, (std::size_t{1} << 18) / n));
}

// A call's seconds: the best of three runs of `calls` calls, each run after
// `bytes` of the input are restored into `data`, untimed.
template <class Call>
double best_call(void* data, const void* input, std::size_t bytes, std::size_t calls, Call call) {
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        std::memcpy(data, input, bytes);
        const auto start = Clock::now();
        for (std::size_t k = 0; k < calls; ++k) call();
        best = std::min(best, seconds_since(start) / static_cast<double>(calls));
    }
    return best;
}

std::vector<float> random_floats(std::size_t count, unsigned seed) {
    const std::vector<double> values = random_doubles(count, seed);
    return std::vector<float>(values.begin(), values.end());
}

bool finite_floats(const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

// One row: the two times of each round, and its ratio.
struct Row {
    std::vector<double> first, second, ratios;
    void add(double a, double b, double ratio) {
        first.push_back(a);
        second.push_back(b);
        ratios.push_back(ratio);
    }
    void print(std::size_t n) const {
        std::printf("%9zu %12.3f %12.3f %20s\n", n, median(first) * 1e6, median(second) * 1e6,
                    shown(spread_of(ratios)).c_str());
        std::fflush(stdout);
    }
};

void header(const char* title, const char* first, const char* second, const char* ratio) {
    std::printf("\n# %s\n%9s %12s %12s %20s\n", title, "N", first, second, ratio);
}

bool double_table(const Options& options, const std::vector<std::size_t>& sizes) {
    header("the engine's double over its single, chained, in cache", "double_us", "single_us", "double_over_single");
    for (const std::size_t n : sizes) {
        std::fprintf(stderr, "single_bench: double, %zu points\n", n);
        const std::vector<double> wide = random_doubles(2 * n, static_cast<unsigned>(n));
        const std::vector<float> narrow(wide.begin(), wide.end());
        std::vector<fftdemo_complex> doubles(n);
        std::vector<fftdemo_complex_f32> floats(n);
        fftdemo_plan *wide_plan = nullptr, *plan = nullptr;
        if (fftdemo_plan_create(&wide_plan, n) != FFTDEMO_OK || fftdemo_plan_create_f32(&plan, n) != FFTDEMO_OK) return false;
        const std::size_t calls = calls_for(n);
        Row row;
        for (int round = 0; round < options.rounds; ++round) {
            const double a = best_call(doubles.data(), wide.data(), wide.size() * sizeof(double), calls,
                                       [&] { fftdemo_transform(wide_plan, doubles.data(), FFTDEMO_FORWARD); });
            const double b = best_call(floats.data(), narrow.data(), narrow.size() * sizeof(float), calls,
                                       [&] { fftdemo_transform_f32(plan, floats.data(), FFTDEMO_FORWARD); });
            row.add(a, b, a / b);
        }
        row.print(n);
        fftdemo_plan_destroy(wide_plan);
        fftdemo_plan_destroy(plan);
    }
    return true;
}

// FFTW's single transform of `count` arrays of n points side by side
// against the engine's, chained.
bool complex_table(const Options& options, const std::vector<std::size_t>& sizes, bool batch) {
    header(batch ? "fftwf_ over the engine's single, batches of 16 MiB" : "fftwf_ over the engine's single, chained",
           "engine_us", "fftwf_us", "fftwf_over_engine");
    bool finite = true;
    for (const std::size_t n : sizes) {
        std::fprintf(stderr, "single_bench: %s, %zu points\n", batch ? "batch" : "chained", n);
        const std::size_t count = batch ? std::max<std::size_t>(1, (std::size_t{16} << 20) / (n * sizeof(fftwf_complex))) : 1;
        const std::vector<float> input = random_floats(2 * n * count, static_cast<unsigned>(n));
        auto* data = static_cast<float*>(fftwf_malloc(input.size() * sizeof(float)));
        auto* complex_data = reinterpret_cast<fftwf_complex*>(data);
        const int length = static_cast<int>(n);
        const fftwf_plan fftw = fftwf_plan_many_dft(1, &length, static_cast<int>(count), complex_data, nullptr, 1,
                                                    length, complex_data, nullptr, 1, length, FFTW_FORWARD,
                                                    FFTW_MEASURE);
        fftdemo_plan* plan = nullptr;
        if (fftw == nullptr || fftdemo_plan_create_f32(&plan, n) != FFTDEMO_OK) {
            std::fprintf(stderr, "single_bench: no plan for %zu points\n", n);
            return false;
        }
        auto* values = reinterpret_cast<fftdemo_complex_f32*>(data);
        const std::size_t calls = batch ? 2 : calls_for(n);
        Row row;
        for (int round = 0; round < options.rounds; ++round) {
            const double ours = best_call(data, input.data(), input.size() * sizeof(float), calls, [&] {
                fftdemo_transform_many_f32(plan, values, count, n, FFTDEMO_FORWARD, 1);
            });
            finite = finite && finite_floats(data, input.size());
            const double theirs = best_call(data, input.data(), input.size() * sizeof(float), calls,
                                            [&] { fftwf_execute(fftw); });
            row.add(ours, theirs, theirs / ours);
        }
        row.print(n);
        fftwf_destroy_plan(fftw);
        fftdemo_plan_destroy(plan);
        fftwf_free(data);
    }
    return finite;
}

bool real_table(const Options& options, const std::vector<std::size_t>& sizes) {
    header("fftwf_ r2c over the engine's single real forward, chained", "engine_us", "fftwf_us", "fftwf_over_engine");
    for (const std::size_t n : sizes) {
        std::fprintf(stderr, "single_bench: real, %zu points\n", n);
        const std::vector<float> input = random_floats(n, static_cast<unsigned>(n));
        auto* in = static_cast<float*>(fftwf_malloc(n * sizeof(float)));
        auto* out = static_cast<fftwf_complex*>(fftwf_malloc((n / 2 + 1) * sizeof(fftwf_complex)));
        const fftwf_plan fftw = fftwf_plan_dft_r2c_1d(static_cast<int>(n), in, out, FFTW_MEASURE);
        fftdemo_plan* plan = nullptr;
        if (fftw == nullptr || fftdemo_plan_create_real_f32(&plan, n) != FFTDEMO_OK) return false;
        auto* spectrum = reinterpret_cast<fftdemo_complex_f32*>(out);
        const std::size_t calls = std::max<std::size_t>(1, (std::size_t{1} << 18) / n);
        Row row;
        for (int round = 0; round < options.rounds; ++round) {
            const double ours = best_call(in, input.data(), n * sizeof(float), calls,
                                          [&] { fftdemo_real_forward_f32(plan, in, spectrum); });
            const double theirs = best_call(in, input.data(), n * sizeof(float), calls, [&] { fftwf_execute(fftw); });
            row.add(ours, theirs, theirs / ours);
        }
        row.print(n);
        fftwf_destroy_plan(fftw);
        fftdemo_plan_destroy(plan);
        fftwf_free(in);
        fftwf_free(out);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    std::printf("# %s, %.2f GHz; engine kernel %s, FFTW %s\n", processor_description().c_str(), core_clock_ghz(),
                fftdemo_kernel(), fftwf_version);
    bool done = true;
    for (const std::string& table : options.tables) {
        const bool given = !options.sizes.empty();
        if (table == "double") {
            done = done && double_table(options, given ? options.sizes : powers_of_two(8, 15));
        } else if (table == "chained") {
            std::vector<std::size_t> sizes = powers_of_two(6, 24);
            sizes.insert(sizes.end(), USERS_SIZES.begin(), USERS_SIZES.end());
            done = done && complex_table(options, given ? options.sizes : sizes, false);
        } else if (table == "batch") {
            done = done && complex_table(options, given ? options.sizes : powers_of_two(4, 15), true);
        } else {
            done = done && real_table(options, given ? options.sizes : powers_of_two(10, 24));
        }
    }
    if (!done) {
        std::fprintf(stderr, "single_bench: a plan could not be made, or a value left the finite floats\n");
        return 1;
    }
    return 0;
}
