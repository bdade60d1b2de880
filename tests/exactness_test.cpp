// Every kernel of the engine that this machine can run gives the bits of the
// plain transcription, at every size, in both directions and on input that
// holds signed zeros and infinities. Where a result is NaN, a NaN matches it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fresh_plan.h"
#include "reference_fft.h"
#include "transform/kernels.h"

namespace {

using transform_kernels::StagesKernel;

// memcmp tells 0.0 from -0.0, which == would call equal. NaNs are matched first because their sign
// and payload bits may differ between two correct results.
bool same_bits(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

enum class Input { Random, SignedZeros, ZerosAndInfinities };

// The generator is local and seeded by the caller, so the same kind, size and seed give the same
// data on each call.
std::vector<Complex> make_input(Input kind, std::size_t n, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    const double inf = std::numeric_limits<double>::infinity();
    auto element = [&]() -> double {
        const unsigned pick = static_cast<unsigned>(random() % 100);
        switch (kind) {
            case Input::Random: return value(random);
            case Input::SignedZeros: return pick < 50 ? 0.0 : -0.0;
            case Input::ZerosAndInfinities:
                // The thresholds are cumulative: picks 0 to 14 give 0.0, 15 to 29 give -0.0, 30
                // and 31 one infinity each, and the remaining 68 in a hundred a random value.
                if (pick < 15) return 0.0;
                if (pick < 30) return -0.0;
                if (pick == 30) return inf;
                if (pick == 31) return -inf;
                return value(random);
        }
        return 0.0;
    };
    std::vector<Complex> data(n);
    // A braced list is evaluated left to right, so the real part is drawn before the imaginary one
    // and the data is reproducible.
    for (auto& c : data) c = {element(), element()};
    return data;
}

// The pointers lead into the engine's own table and keep its order, on which the test of the
// portable kernel relies.
std::vector<const StagesKernel*> runnable_kernels() {
    std::size_t count = 0;
    const StagesKernel* kernels = transform_kernels::all_kernels(&count);
    std::vector<const StagesKernel*> runnable;
    for (std::size_t i = 0; i < count; ++i) {
        if (kernels[i].available()) runnable.push_back(&kernels[i]);
    }
    return runnable;
}

class Exactness : public FreshPlan, public testing::WithParamInterface<int> {};

TEST_P(Exactness, EveryKernelGivesTheBitsOfThePlainTransform) {
    const int log2_size = GetParam();
    const std::size_t n = std::size_t{1} << log2_size;
    // This comes before any transform because reference_fft takes its size and twiddles from the
    // plan set up here; with no twiddles it would return with the data unchanged.
    ASSERT_NE(fft_init(static_cast<std::uint16_t>(n), static_cast<std::int16_t>(log2_size)),
              nullptr);
    for (const StagesKernel* kernel : runnable_kernels()) {
        for (Input kind : {Input::Random, Input::SignedZeros, Input::ZerosAndInfinities}) {
            // The 3 goes beyond the two named directions: the reference multiplies the imaginary
            // part of each twiddle by whatever number it gets, and the kernels must do the same.
            for (int direction : {FFT_FORWARD, FFT_INVERSE, 3}) {
                // The seed depends on size and direction but not on the kernel, so all kernels
                // meet the same data. For N = 4 and direction 3 it is 7 * 2 + 3 = 17.
                std::vector<Complex> expected = make_input(kind, n, 7 * log2_size + direction);
                // Copied before the reference runs, since both transforms overwrite their input.
                std::vector<Complex> actual = expected;
                reference_fft(expected.data(), direction);
                transform_kernels::fft_with(*kernel, actual.data(), direction);
                for (std::size_t i = 0; i < n; ++i) {
                    ASSERT_TRUE(same_bits(actual[i].re, expected[i].re) &&
                                same_bits(actual[i].im, expected[i].im))
                        << kernel->name << " kernel, N = " << n << ", input "
                        << static_cast<int>(kind) << ", direction " << direction
                        << ", element " << i << ": (" << actual[i].re << ", " << actual[i].im
                        << ") where (" << expected[i].re << ", " << expected[i].im << ")";
                }
            }
        }
    }
}

// Range leaves out its end, so the exponents are 0 to 15 and the sizes 1 to 32768. An exponent of
// 16 would give 65536, which the cast to uint16_t in the test turns into 0.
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
    // Addresses are compared, so fastest_kernel must return the table's own entry, and the table
    // must list the fastest runnable kernel last.
    EXPECT_EQ(&transform_kernels::fastest_kernel(), runnable.back());
}

#if defined(__x86_64__)
// The engine asks the processor itself; libgcc's answer is the oracle.
TEST(Kernels, TheVexKernelRunsExactlyWhereTheProcessorHasAvx) {
    std::size_t count = 0;
    const StagesKernel* kernels = transform_kernels::all_kernels(&count);
    for (std::size_t i = 0; i < count; ++i) {
        if (std::string(kernels[i].name) == "avx") {
            __builtin_cpu_init();
            // The builtin returns an int that is nonzero for yes, hence the comparison with 0
            // before it is matched against a bool.
            EXPECT_EQ(kernels[i].available(), __builtin_cpu_supports("avx") != 0);
            return;
        }
    }
    GTEST_SKIP() << "the engine is built without the VEX kernel";
}
#endif

}  // namespace
