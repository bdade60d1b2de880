// Times the engine's forward transform, in place on doubles, beside FFTW 3
// (in place, planned with FFTW_ESTIMATE and with FFTW_MEASURE) and KissFFT (out
// of place, as it works), on the same data, for N = 2^5 to 2^15. Every case
// reports mflops = 5 N log2(N) / (time in microseconds).
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <complex>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "kissfft.hh"
#include "transform/fft.h"

namespace {

// The same N complex values for every library, as pairs of doubles.
std::vector<double> test_data(std::size_t n) {
    std::mt19937_64 random(n);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> data(2 * n);
    for (auto& x : data) x = value(random);
    return data;
}

void report(benchmark::State& state, std::size_t n, int log2_n) {
    state.counters["mflops"] = benchmark::Counter(5.0 * static_cast<double>(n) * log2_n / 1e6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

// A buffer aligned as FFTW's own, for every library alike.
struct AlignedBuffer {
    explicit AlignedBuffer(const std::vector<double>& values)
        : data(static_cast<double*>(fftw_malloc(values.size() * sizeof(double)))) {
        std::memcpy(data, values.data(), values.size() * sizeof(double));
    }
    ~AlignedBuffer() { fftw_free(data); }
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    double* data;
};

void engine(benchmark::State& state) {
    const auto log2_n = static_cast<int>(state.range(0));
    const std::size_t n = std::size_t{1} << log2_n;
    AlignedBuffer buffer(test_data(n));
    Complex* twiddles = fft_init(static_cast<std::uint16_t>(n), static_cast<std::int16_t>(log2_n));
    auto* data = reinterpret_cast<Complex*>(buffer.data);
    for (auto _ : state) {
        fft(data, FFT_FORWARD);
        benchmark::ClobberMemory();
    }
    std::free(twiddles);
    report(state, n, log2_n);
}

void fftw(benchmark::State& state, unsigned flags) {
    const auto log2_n = static_cast<int>(state.range(0));
    const std::size_t n = std::size_t{1} << log2_n;
    const std::vector<double> values = test_data(n);
    AlignedBuffer buffer(values);
    auto* data = reinterpret_cast<fftw_complex*>(buffer.data);
    // FFTW keeps what FFTW_MEASURE learns as wisdom and reuses it in later
    // plans of the same size, FFTW_ESTIMATE ones included. Forgotten first,
    // each plan is the one its own flag makes.
    fftw_forget_wisdom();
    fftw_plan plan = fftw_plan_dft_1d(static_cast<int>(n), data, data, FFTW_FORWARD, flags);
    // FFTW_MEASURE overwrites the buffer while it plans.
    std::memcpy(buffer.data, values.data(), values.size() * sizeof(double));
    for (auto _ : state) {
        fftw_execute(plan);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
    report(state, n, log2_n);
}

void fftw_estimate(benchmark::State& state) { fftw(state, FFTW_ESTIMATE); }
void fftw_measure(benchmark::State& state) { fftw(state, FFTW_MEASURE); }

void kiss(benchmark::State& state) {
    const auto log2_n = static_cast<int>(state.range(0));
    const std::size_t n = std::size_t{1} << log2_n;
    AlignedBuffer in(test_data(n));
    AlignedBuffer out(test_data(n));
    const kissfft<double> plan(n, false);
    for (auto _ : state) {
        plan.transform(reinterpret_cast<const std::complex<double>*>(in.data),
                       reinterpret_cast<std::complex<double>*>(out.data));
        benchmark::ClobberMemory();
    }
    report(state, n, log2_n);
}

}  // namespace

BENCHMARK(engine)->DenseRange(5, 15);
BENCHMARK(fftw_estimate)->DenseRange(5, 15);
BENCHMARK(fftw_measure)->DenseRange(5, 15);
BENCHMARK(kiss)->DenseRange(5, 15);

BENCHMARK_MAIN();
