// SPDX-License-Identifier: MIT
// Every length that is not a power of two: each kernel's bits against the
// plain loops of length_oracle.h, for every batch, distance and thread
// count; special values; the accuracy against a long-double DFT; and the
// C interface's statuses at these lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "case_names.h"
#include "fftdemo.h"
#include "kernel_plans.h"
#include "length_oracle.h"
#include "long_double_dft.h"
#include "same_bits.h"
#include "test_inputs.h"
#include "transform/kind.h"

namespace {

bool is_power_of_two(std::size_t n) { return (n & (n - 1)) == 0; }

// `count` arrays of n values, `distance` apart, through the plan's entry.
std::vector<Complex> run(const transform_plan::Plan<double>& plan, std::vector<Complex> data, std::size_t count, std::size_t distance,
                         int direction, unsigned threads) {
    EXPECT_TRUE(plan.kind->transform(plan, data.data(), count, distance, direction, threads));
    return data;
}

std::vector<Complex> oracle(std::vector<Complex> x, int direction) {
    length_oracle::transform(x, direction);
    return x;
}

std::string named(const Kernel& kernel, std::size_t n, int direction) {
    return std::string(kernel.name) + ", " + std::to_string(n) + " points, direction " + std::to_string(direction);
}

// Every length from 3 to 4096, in eight parts that run side by side.
class LengthsToFourThousand : public testing::TestWithParam<std::size_t> {};

TEST_P(LengthsToFourThousand, EveryKernelGivesTheLoopsBits) {
    const std::vector<const Kernel*> kernels = runnable_kernels();
    for (std::size_t n = GetParam() * 512 + 1; n <= (GetParam() + 1) * 512; ++n) {
        if (is_power_of_two(n)) continue;
        const std::vector<Complex> input = make_input(Input::Random, n, static_cast<unsigned>(n));
        for (int direction : {FFT_FORWARD, FFT_INVERSE}) {
            const std::vector<Complex> expected = oracle(input, direction);
            for (const Kernel* kernel : kernels) {
                const KernelPlan plan(transform_plan::create<double>(*kernel, n));
                ASSERT_NE(plan, nullptr);
                expect_same_bits(run(*plan, input, 1, n, direction, 1), expected, named(*kernel, n, direction));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, LengthsToFourThousand, testing::Range(std::size_t{0}, std::size_t{8}),
                         [](const auto& info) { return "to_" + std::to_string((info.param + 1) * 512); });

// The sizes that users meet, and larger ones of each kind.
const std::size_t TABLE_SIZES[] = {12,    60,     100,    240,    360,     480,     640,     1000,     1080,
                                   1920,  3000,   12288,  10000,  44100,   48000,   100000,  1000000,  1594323,
                                   390625, 823543, 17,    101,    1009,    10007,   65537,   1000003,  3145728,
                                   531441, 781250, 1048583};

class TableSizes : public testing::TestWithParam<std::size_t> {};

TEST_P(TableSizes, EveryKernelBatchDistanceAndThreadCountGivesTheLoopsBits) {
    const std::size_t n = GetParam();
    // From 2^17 points, batches of two, 1 and 7 threads and one padded
    // distance, to keep the memory and the time of the test in bounds.
    const bool large = n > (std::size_t{1} << 17);
    const std::size_t count = large ? 2 : 5;
    const std::vector<const Kernel*> kernels = runnable_kernels();
    const std::vector<unsigned> thread_counts = large ? std::vector<unsigned>{1, 7} : std::vector<unsigned>{1, 2, 7};
    const std::vector<std::size_t> distances = large ? std::vector<std::size_t>{n + 3} : std::vector<std::size_t>{n, n + 3};
    for (int direction : {FFT_FORWARD, FFT_INVERSE}) {
        for (const std::size_t distance : distances) {
            const std::vector<Complex> input = make_input(Input::Random, count * distance, static_cast<unsigned>(n));
            std::vector<Complex> expected = input;
            for (std::size_t k = 0; k < count; ++k) {
                const std::vector<Complex> one(input.begin() + static_cast<std::ptrdiff_t>(k * distance),
                                               input.begin() + static_cast<std::ptrdiff_t>(k * distance + n));
                const std::vector<Complex> done = oracle(one, direction);
                std::copy(done.begin(), done.end(), expected.begin() + static_cast<std::ptrdiff_t>(k * distance));
            }
            for (const Kernel* kernel : kernels) {
                const KernelPlan plan(transform_plan::create<double>(*kernel, n));
                ASSERT_NE(plan, nullptr);
                for (unsigned threads : thread_counts) {
                    const std::string what = named(*kernel, n, direction) + ", distance " + std::to_string(distance) +
                                             ", " + std::to_string(threads) + " threads";
                    expect_same_bits(run(*plan, input, 1, distance, direction, threads),
                                     std::vector<Complex>(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(n)),
                                     what + ", one array");
                    expect_same_bits(run(*plan, input, count, distance, direction, threads), expected, what + ", a batch");
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TableSizes, testing::ValuesIn(TABLE_SIZES),
                         [](const auto& info) { return "size_" + std::to_string(info.param); });

// Signed zeros, infinities and NaNs come out as the loops give them: zeros of
// the same signs, and NaN in the same places.
TEST(EveryLength, SpecialValuesComeOutAsTheLoopsGiveThem) {
    for (std::size_t n : {6u, 12u, 100u, 360u, 17u, 37u, 1009u, 74u, 83u}) {
        for (Input kind : {Input::SignedZeros, Input::ZerosAndInfinities, Input::NaNs}) {
            const std::vector<Complex> input = make_input(kind, n, static_cast<unsigned>(n) + 11);
            for (int direction : {FFT_FORWARD, FFT_INVERSE}) {
                const std::vector<Complex> expected = oracle(input, direction);
                for (const Kernel* kernel : runnable_kernels()) {
                    const KernelPlan plan(transform_plan::create<double>(*kernel, n));
                    expect_same_bits(run(*plan, input, 1, n, direction, 1), expected, named(*kernel, n, direction));
                }
            }
        }
    }
}

// The subnormals: an input of them, whose products underflow.
TEST(EveryLength, SubnormalsComeOutAsTheLoopsGiveThem) {
    for (std::size_t n : {12u, 1000u, 101u}) {
        std::vector<Complex> input = make_input(Input::Random, n, 5);
        for (Complex& v : input) v = {v.re * 0x1p-1060, v.im * 0x1p-1065};
        for (int direction : {FFT_FORWARD, FFT_INVERSE}) {
            const std::vector<Complex> expected = oracle(input, direction);
            for (const Kernel* kernel : runnable_kernels()) {
                const KernelPlan plan(transform_plan::create<double>(*kernel, n));
                expect_same_bits(run(*plan, input, 1, n, direction, 1), expected, named(*kernel, n, direction));
            }
        }
    }
}

// log2 of N, as a real number.
double log2_of(std::size_t n) { return std::log2(static_cast<double>(n)); }

// Against the exact transform, in long double: the relative RMS error within
// 2 ε log2 N where the factors are small, and within 4 ε log2 M for Rader's
// and the chirp (M the chirp's padded size: three transforms of M points and
// three products round); the round trip within twice the same bounds.
TEST(EveryLength, StaysCloseToTheLongDoubleTransform) {
    constexpr double EPSILON = 0x1p-52;
    for (std::size_t n : {3u, 5u, 6u, 7u, 12u, 60u, 100u, 243u, 360u, 1000u, 1080u, 2401u, 3125u, 17u, 37u, 101u,
                          1009u, 2003u, 74u, 83u, 2018u, 4099u}) {
        const bool chirp = length_oracle::factors(n).empty();  // Rader's or the chirp
        std::size_t padded = 1;
        while (padded < 2 * n - 1) padded *= 2;
        const double bound = chirp ? 4 * EPSILON * log2_of(padded) : 2 * EPSILON * log2_of(n);
        const std::vector<Complex> input = make_input(Input::Random, n, static_cast<unsigned>(n) + 3);
        fftdemo_plan* plan = nullptr;
        ASSERT_EQ(fftdemo_plan_create(&plan, n), FFTDEMO_OK);
        std::vector<Complex> data = input;
        ASSERT_EQ(fftdemo_transform(plan, reinterpret_cast<fftdemo_complex*>(data.data()), FFTDEMO_FORWARD), FFTDEMO_OK);
        EXPECT_LE(relative_rms_error(data, reference_dft(input, FFT_FORWARD)), bound) << n << " points";
        ASSERT_EQ(fftdemo_transform(plan, reinterpret_cast<fftdemo_complex*>(data.data()), FFTDEMO_INVERSE), FFTDEMO_OK);
        std::vector<LongComplex> original(input.size());
        for (std::size_t k = 0; k < n; ++k) original[k] = {input[k].re, input[k].im};
        EXPECT_LE(relative_rms_error(data, original), 2 * bound) << n << " points, the round trip";
        fftdemo_plan_destroy(plan);
    }
}

// The twiddles and chirps are the cosines and sines of exact fractions of a
// turn: exact at the quarter turns, one value twice at the eighths, and
// symmetric, where a rounded 2π would give none of it.
TEST(EveryLength, TheTurnsAreExactAtTheQuarters) {
    for (std::uint64_t n : {4u, 12u, 100u, 1000u, 44100u, 2u * 1000003u}) {
        EXPECT_EQ(transform_trig::turn_cosine_sine(0, n).re, 1.0);
        const Complex quarter = transform_trig::turn_cosine_sine(n / 4, n);
        const Complex half = transform_trig::turn_cosine_sine(n / 2, n);
        const Complex three_quarters = transform_trig::turn_cosine_sine(3 * n / 4, n);
        if (n % 4 == 0) {
            EXPECT_TRUE(same_bits(quarter.re, 0.0) && quarter.im == 1.0) << n;
            EXPECT_TRUE(three_quarters.re == 0.0 && three_quarters.im == -1.0) << n;
        }
        EXPECT_TRUE(half.re == -1.0 && same_bits(half.im, 0.0)) << n;
        if (n % 8 == 0) {
            const Complex eighth = transform_trig::turn_cosine_sine(n / 8, n);
            EXPECT_EQ(eighth.re, eighth.im) << n;
        }
        for (std::uint64_t r = 1; r < 50 && r < n; ++r) {
            const Complex c = transform_trig::turn_cosine_sine(r, n), mirrored = transform_trig::turn_cosine_sine(n - r, n);
            EXPECT_TRUE(c.re == mirrored.re && c.im == -mirrored.im) << r << "/" << n;
        }
    }
}

struct Refused {
    const char* name;
    std::size_t size;
    bool real;
};
void PrintTo(const Refused& c, std::ostream* os) { *os << c.size << (c.real ? " reals" : " points"); }

class RefusedSizes : public testing::TestWithParam<Refused> {};

TEST_P(RefusedSizes, AreASizeStatusWithANullPlan) {
    fftdemo_plan* plan = reinterpret_cast<fftdemo_plan*>(&plan);
    const int status = GetParam().real ? fftdemo_plan_create_real(&plan, GetParam().size)
                                       : fftdemo_plan_create(&plan, GetParam().size);
    EXPECT_EQ(status, FFTDEMO_ERROR_SIZE);
    EXPECT_EQ(plan, nullptr);
    const std::string text = fftdemo_status_text(status);
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSizes,
                         testing::Values(Refused{"zero", 0, false}, Refused{"above_2_to_the_30", (std::size_t{1} << 30) + 3, false},
                                         Refused{"real_of_zero", 0, true},
                                         Refused{"real_above_2_to_the_30", (std::size_t{1} << 30) + 1, true}),
                         ByCaseName{});

// Bad arguments with plans of these lengths: the argument status, the data
// untouched.
TEST(EveryLength, BadArgumentsLeaveTheDataUntouched) {
    for (std::size_t n : {12u, 1009u}) {
        fftdemo_plan* plan = nullptr;
        ASSERT_EQ(fftdemo_plan_create(&plan, n), FFTDEMO_OK);
        const std::vector<Complex> input = make_input(Input::Random, 2 * n, 9);
        std::vector<Complex> data = input;
        auto* values = reinterpret_cast<fftdemo_complex*>(data.data());
        EXPECT_EQ(fftdemo_transform(plan, values, 2), FFTDEMO_ERROR_ARGUMENT);
        EXPECT_EQ(fftdemo_transform(plan, nullptr, FFTDEMO_FORWARD), FFTDEMO_ERROR_ARGUMENT);
        EXPECT_EQ(fftdemo_transform_many(plan, values, 2, n - 1, FFTDEMO_FORWARD, 1), FFTDEMO_ERROR_ARGUMENT);
        std::vector<double> reals(n);
        EXPECT_EQ(fftdemo_real_forward(plan, reals.data(), values), FFTDEMO_ERROR_ARGUMENT);
        expect_same_bits(data, input, std::to_string(n) + " points");
        EXPECT_EQ(fftdemo_plan_size(plan), n);
        fftdemo_plan_destroy(plan);
    }
}

}  // namespace
