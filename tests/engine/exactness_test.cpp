// SPDX-License-Identifier: MIT
// Every kernel of the engine that this machine can run gives the bits of the
// plain transcription, at every size, in both directions and on input that
// holds signed zeros, infinities and NaNs. Where a result is NaN, a NaN
// matches it, whatever its sign and payload.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "same_bits.h"
#include "fresh_plan.h"
#include "bit_oracle.h"
#include "kernel_plans.h"
#include "transform/execute.h"

namespace {

class Exactness : public FreshPlan, public testing::WithParamInterface<int> {};

// Through every kernel, and through both public entry points: the
// process-wide plan and a plan of the test's own, which get the same table.
TEST_P(Exactness, EveryKernelGivesTheBitsOfThePlainTransform) {
    const int log2_size = GetParam();
    const std::size_t n = std::size_t{1} << log2_size;
    const auto size = static_cast<std::uint16_t>(n);
    const auto log2 = static_cast<std::int16_t>(log2_size);
    FftPlan plan{};
    ASSERT_NE(fft_init_plan(&plan, size, log2), nullptr);
    const std::unique_ptr<Complex, decltype(&std::free)> table(plan.twiddles, &std::free);
    ASSERT_NE(fft_init(size, log2), nullptr);
    ASSERT_EQ(std::memcmp(plan.twiddles, fft_plan.twiddles, n / 2 * sizeof(Complex)), 0);

    for (Input kind : {Input::Random, Input::SignedZeros, Input::ZerosAndInfinities, Input::NaNs}) {
        for (int direction : {FFT_FORWARD, FFT_INVERSE, 3}) {
            const std::vector<Complex> input = make_input(kind, n, 7 * log2_size + direction);
            std::vector<Complex> expected = input;
            reference_fft(plan, expected.data(), direction);
            const std::string what = "N = " + std::to_string(n) + ", input " +
                                     std::to_string(static_cast<int>(kind)) + ", direction " +
                                     std::to_string(direction);
            for (const Kernel* kernel : runnable_kernels()) {
                const KernelPlan own = kernel_plan(*kernel, static_cast<unsigned>(log2_size));
                ASSERT_NE(own, nullptr);
                std::vector<Complex> actual = input;
                transform_execute::run(*own, actual.data(), direction);
                expect_same_bits(actual, expected, std::string(kernel->name) + " kernel, " + what);
            }
            std::vector<Complex> actual = input;
            fft_with_plan(&plan, actual.data(), direction);
            expect_same_bits(actual, expected, "fft_with_plan, " + what);
            actual = input;
            fft(actual.data(), direction);
            expect_same_bits(actual, expected, "fft, " + what);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EverySize, Exactness, testing::Range(0, 16),
                         [](const testing::TestParamInfo<int>& info) {
                             std::string name = "N";
                             name += std::to_string(1 << info.param);
                             return name;
                         });

TEST(Kernels, ThePortableKernelIsAlwaysThere) {
    const auto runnable = runnable_kernels();
    ASSERT_FALSE(runnable.empty());
    EXPECT_EQ(std::string(runnable.front()->name), "portable");
    // The default is the last that this processor runs and prefers.
    const Kernel* preferred = runnable.front();
    for (const Kernel* kernel : runnable) {
        if (kernel->preferred_here()) preferred = kernel;
    }
    EXPECT_EQ(&transform_kernels::default_kernel(), preferred);
    EXPECT_EQ(&transform_kernels::chosen_kernel(), preferred) << "FFTDEMO_KERNEL is not set for the tests";
}

#if defined(__x86_64__)
// The engine asks the processor itself; libgcc's answer is the oracle.
TEST(Kernels, TheAvxKernelRunsExactlyWhereTheProcessorHasAvx) {
    const Kernel* avx = kernel_named("avx");
    if (avx == nullptr) GTEST_SKIP() << "the engine is built without the AVX kernel";
    __builtin_cpu_init();
    EXPECT_EQ(avx->runs_here(), __builtin_cpu_supports("avx") != 0);
}

// Every bit test runs every kernel that runs here; this says by name
// whether the AVX-512 kernel is among them.
TEST(Kernels, TheAvx512KernelRunsInTheBitTestsWhereTheProcessorHasAvx512) {
    const Kernel* avx512 = kernel_named("avx512");
    if (avx512 == nullptr) GTEST_SKIP() << "the engine is built without the AVX-512 kernel";
    __builtin_cpu_init();
    const bool has = __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512vl") != 0;
    EXPECT_EQ(avx512->runs_here(), has);
    if (!has) GTEST_SKIP() << "this processor has no AVX-512F and VL: the bit tests run without the avx512 kernel";
}
#endif

}  // namespace
