// SPDX-License-Identifier: MIT
// Times the engine's forward transform, through the process-wide plan (fft)
// and through a plan of the caller's (fft_with_plan), beside FFTW 3 (in place, planned with
// FFTW_ESTIMATE and with FFTW_MEASURE) and KissFFT (out of place, as it
// works), on the same data, for N = 1 to 2^15. N = 1 is the engine's fixed
// cost of a call: the plan read and the dispatch, and no butterfly.
//
// An unscaled transform multiplies the norm of the data by sqrt(N), so
// repeated in place it would overflow to infinity and NaN within a few
// hundred calls. Each timed batch therefore starts from the input, restored
// untimed, and is short enough that the values stay below about 1e150. Every
// batch is the same calls on the same data, so one untimed replay that checks
// every value after every call (finite, and zero or normal) vouches for all
// of them; the benchmark exits with status 1 if any check fails.
//
// Each case reports, per transform: ns, mflops = 5 N log2(N) / (time in
// microseconds), and the batch size. The context names the processor and
// its core clock, measured with a chain of dependent additions.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kissfft.hh"
#include "machine.h"
#include "transform/fft.h"
#include "transform/registry.h"

namespace {

using Clock = std::chrono::steady_clock;

bool any_check_failed = false;

// The same N complex values for every library, as pairs of doubles.
std::vector<double> test_data(std::size_t n) {
    std::mt19937_64 random(n);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> data(2 * n);
    for (auto& x : data) x = value(random);
    return data;
}

// Calls per batch: each multiplies the values by about sqrt(N), and the
// batch keeps them below 10^150.
int batch_size(std::size_t n) {
    if (n < 2) return 1000;
    return static_cast<int>(300.0 / std::log10(static_cast<double>(n)));
}

bool finite_and_normal(const double* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (values[i] != 0 && !std::isnormal(values[i])) return false;
    }
    return true;
}

// A buffer aligned as FFTW's own, for every library alike.
struct AlignedBuffer {
    explicit AlignedBuffer(std::size_t doubles)
        : data(static_cast<double*>(fftw_malloc(doubles * sizeof(double)))) {}
    ~AlignedBuffer() { fftw_free(data); }
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    double* data;
};

// Times `transform`, one call, in batches that each start by restoring
// `input` into `values`; `output` is where a call leaves its result.
template <class Transform>
void time_batches(benchmark::State& state, std::size_t n, const std::vector<double>& input,
                  double* values, const double* output, Transform transform) {
    const int batch = batch_size(n);
    std::memcpy(values, input.data(), input.size() * sizeof(double));
    for (int call = 0; call < batch; ++call) {
        transform();
        if (!finite_and_normal(output, 2 * n)) {
            any_check_failed = true;
            state.SkipWithError("the data did not stay finite and normal");
            return;
        }
    }

    double seconds = 0;
    for (auto _ : state) {
        std::memcpy(values, input.data(), input.size() * sizeof(double));
        benchmark::ClobberMemory();
        const auto start = Clock::now();
        for (int call = 0; call < batch; ++call) {
            transform();
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        state.SetIterationTime(elapsed.count());
        seconds += elapsed.count();
    }
    const double calls = static_cast<double>(state.iterations()) * batch;
    const double log2_n = std::log2(static_cast<double>(n));
    state.counters["ns"] = seconds / calls * 1e9;
    state.counters["mflops"] = 5.0 * static_cast<double>(n) * log2_n * calls / (seconds * 1e6);
    state.counters["batch"] = batch;
}

// The engine through the process-wide plan (fft), or through a plan of the
// caller's (fft_with_plan).
void engine_with(benchmark::State& state, bool own_plan) {
    const auto log2_n = static_cast<int>(state.range(0));
    const std::size_t n = std::size_t{1} << log2_n;
    const std::vector<double> input = test_data(n);
    AlignedBuffer buffer(input.size());
    FftPlan plan{};
    const auto size = static_cast<std::uint16_t>(n);
    const auto log2 = static_cast<std::int16_t>(log2_n);
    Complex* twiddles = own_plan ? fft_init_plan(&plan, size, log2) : fft_init(size, log2);
    auto* data = reinterpret_cast<Complex*>(buffer.data);
    if (own_plan) {
        time_batches(state, n, input, buffer.data, buffer.data,
                     [&] { fft_with_plan(&plan, data, FFT_FORWARD); });
    } else {
        time_batches(state, n, input, buffer.data, buffer.data, [&] { fft(data, FFT_FORWARD); });
    }
    std::free(twiddles);
}

void engine(benchmark::State& state) { engine_with(state, false); }
void engine_own_plan(benchmark::State& state) { engine_with(state, true); }

void fftw(benchmark::State& state, unsigned flags) {
    const auto log2_n = static_cast<int>(state.range(0));
    const std::size_t n = std::size_t{1} << log2_n;
    const std::vector<double> input = test_data(n);
    AlignedBuffer buffer(input.size());
    auto* data = reinterpret_cast<fftw_complex*>(buffer.data);
    // FFTW keeps what FFTW_MEASURE learns as wisdom and reuses it in later
    // plans of the same size, FFTW_ESTIMATE ones included. Forgotten first,
    // each plan is the one its own flag makes.
    fftw_forget_wisdom();
    fftw_plan plan = fftw_plan_dft_1d(static_cast<int>(n), data, data, FFTW_FORWARD, flags);
    time_batches(state, n, input, buffer.data, buffer.data, [&] { fftw_execute(plan); });
    fftw_destroy_plan(plan);
}

void fftw_estimate(benchmark::State& state) { fftw(state, FFTW_ESTIMATE); }
void fftw_measure(benchmark::State& state) { fftw(state, FFTW_MEASURE); }

void kiss(benchmark::State& state) {
    const auto log2_n = static_cast<int>(state.range(0));
    const std::size_t n = std::size_t{1} << log2_n;
    const std::vector<double> input = test_data(n);
    AlignedBuffer in(input.size());
    AlignedBuffer out(input.size());
    const kissfft<double> plan(n, false);
    const auto* from = reinterpret_cast<const std::complex<double>*>(in.data);
    auto* to = reinterpret_cast<std::complex<double>*>(out.data);
    time_batches(state, n, input, in.data, out.data, [&] { plan.transform(from, to); });
}

}  // namespace

BENCHMARK(engine)->DenseRange(0, 15)->UseManualTime();
BENCHMARK(engine_own_plan)->DenseRange(0, 15)->UseManualTime();
BENCHMARK(fftw_estimate)->DenseRange(0, 15)->UseManualTime();
BENCHMARK(fftw_measure)->DenseRange(0, 15)->UseManualTime();
BENCHMARK(kiss)->DenseRange(0, 15)->UseManualTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::AddCustomContext("processor", processor_description());
    benchmark::AddCustomContext("core_clock_ghz", std::to_string(core_clock_ghz()));
    benchmark::AddCustomContext("engine_kernel", transform_kernels::chosen_kernel().name);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (any_check_failed) {
        std::fputs("fft_bench: the data of a timed transform did not stay finite and normal\n", stderr);
        return 1;
    }
    return 0;
}
