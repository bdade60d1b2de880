// SPDX-License-Identifier: MIT
// Plans of the caller's: several sizes alive at once, and transforms from
// several threads at once, all with the bits of the plain transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "same_bits.h"
#include "bit_oracle.h"
#include "transform/fft.h"

namespace {

// Plans for the given log2 sizes, released at the end.
class Plans {
public:
    explicit Plans(const std::vector<int>& log2_sizes) {
        for (int log2_size : log2_sizes) {
            FftPlan plan{};
            fft_init_plan(&plan, static_cast<std::uint16_t>(1u << log2_size),
                          static_cast<std::int16_t>(log2_size));
            plans_.push_back(plan);
        }
    }
    ~Plans() {
        for (const FftPlan& plan : plans_) std::free(plan.twiddles);
    }
    Plans(const Plans&) = delete;
    Plans& operator=(const Plans&) = delete;

    const FftPlan& operator[](std::size_t i) const { return plans_[i]; }
    std::size_t size() const { return plans_.size(); }

private:
    std::vector<FftPlan> plans_;
};

TEST(Plans, OfEverySizeAliveAtOnceGiveTheBitsOfThePlainTransform) {
    std::vector<int> log2_sizes;
    for (int log2_size = 0; log2_size <= 15; ++log2_size) log2_sizes.push_back(log2_size);
    const Plans plans(log2_sizes);
    for (std::size_t i = 0; i < plans.size(); ++i) ASSERT_NE(plans[i].twiddles, nullptr);

    // Calls of different sizes in a shuffled order, each direction in turn.
    std::vector<std::size_t> order;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < plans.size(); ++i) order.push_back(i);
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(2026));
    int call = 0;
    for (const std::size_t i : order) {
        const FftPlan& plan = plans[i];
        const int direction = std::vector<int>{FFT_FORWARD, FFT_INVERSE, 3}[call % 3];
        const std::vector<Complex> input =
            make_input(call % 2 == 0 ? Input::Random : Input::ZerosAndInfinities, plan.size, call);
        std::vector<Complex> expected = input;
        reference_fft(plan, expected.data(), direction);
        std::vector<Complex> actual = input;
        EXPECT_EQ(fft_with_plan(&plan, actual.data(), direction), 0);
        expect_same_bits(actual, expected,
                         "N = " + std::to_string(plan.size) + ", call " + std::to_string(call));
        ++call;
    }
}

// Eight threads start together, so that they race to the first transform of
// the process and its choice of kernel, then transform with two plans of
// different sizes, each plan used by several threads at once, and compare
// every result with the plain transform's, computed before they start.
TEST(Plans, TransformFromEightThreadsAtOnceWithTheSameBits) {
    const Plans plans({5, 11});
    constexpr int THREADS = 8;
    constexpr int ROUNDS = 2000;
    std::vector<std::vector<Complex>> inputs;
    std::vector<std::vector<Complex>> expected;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        inputs.push_back(make_input(Input::Random, plans[i].size, 100 + static_cast<unsigned>(i)));
        expected.push_back(inputs.back());
        reference_fft(plans[i], expected.back().data(), FFT_FORWARD);
    }

    std::atomic<int> waiting{THREADS};
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0) std::this_thread::yield();
            for (int round = 0; round < ROUNDS; ++round) {
                const std::size_t which = static_cast<std::size_t>(t + round) % plans.size();
                std::vector<Complex> data = inputs[which];
                fft_with_plan(&plans[which], data.data(), FFT_FORWARD);
                for (std::size_t k = 0; k < data.size(); ++k) {
                    if (!same_bits(data[k].re, expected[which][k].re) ||
                        !same_bits(data[k].im, expected[which][k].im)) {
                        mismatches.fetch_add(1);
                        break;
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0) << "transforms that differ from the plain transform";
}

TEST(Plans, AFailedOrRefusedPlanTransformsNothing) {
    FftPlan plan{};
    EXPECT_EQ(fft_init_plan(&plan, 32, 4), nullptr);
    EXPECT_EQ(plan.size, 0);
    EXPECT_EQ(plan.twiddles, nullptr);
    EXPECT_EQ(fft_init_plan(nullptr, 32, 5), nullptr);

    Complex data[2] = {{1.5, -2.5}, {3.0, 4.0}};
    EXPECT_EQ(fft_with_plan(&plan, data, FFT_FORWARD), 0);
    EXPECT_EQ(fft_with_plan(nullptr, data, FFT_FORWARD), 0);
    EXPECT_EQ(data[0].re, 1.5);
    EXPECT_EQ(data[1].im, 4.0);
}

}  // namespace
