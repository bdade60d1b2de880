// SPDX-License-Identifier: MIT
// Many transforms in one call and one transform on many threads: every
// array's result against the same array transformed alone on one thread,
// bit for bit, for every thread count, batch count, distance and start; with
// every kernel; and the refusals, which touch nothing.
#include <bit>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "same_bits.h"
#include "c_plan.h"
#include "fftdemo.h"
#include "kernel_plans.h"
#include "transform/execute.h"

namespace {

// One transform is shared among threads from this size up.
constexpr unsigned SHARED_TRANSFORM_MIN_LOG2 = std::countr_zero(transform_execute::SHARED_TRANSFORM_MIN_SIZE);


// One batch: `count` arrays of `size` values, `distance` apart, from
// `offset` values into a buffer; the gaps between them hold values of
// their own, which no transform may touch.
struct Batch {
    std::size_t size, count, distance, offset;
    std::vector<Complex> buffer;

    Batch(std::size_t size_, std::size_t count_, std::size_t distance_, std::size_t offset_, unsigned seed)
        : size(size_), count(count_), distance(distance_), offset(offset_),
          buffer(make_input(Input::Random, offset_ + (count_ - 1) * distance_ + size_ + 3, seed)) {}

    Complex* data() { return buffer.data() + offset; }

    // Each array transformed alone with fftdemo_transform, on one thread.
    std::vector<Complex> each_alone(const fftdemo_plan* plan, int direction) const {
        std::vector<Complex> expected = buffer;
        for (std::size_t k = 0; k < count; ++k) {
            EXPECT_EQ(fftdemo_transform(plan, as_c(expected.data() + offset + k * distance), direction), FFTDEMO_OK);
        }
        return expected;
    }
};

std::string describe(const Batch& batch, unsigned threads, int direction) {
    return "N " + std::to_string(batch.size) + ", count " + std::to_string(batch.count) + ", distance " +
           std::to_string(batch.distance) + ", offset " + std::to_string(batch.offset) + ", threads " +
           std::to_string(threads) + ", direction " + std::to_string(direction);
}

// Sizes side by side in the lanes, sizes just above them, sizes that run in
// passes, and the smallest size whose one transform the threads share.
class EveryThreadCount : public testing::TestWithParam<unsigned> {};

TEST_P(EveryThreadCount, EachArrayGetsTheBitsOfItsTransformAlone) {
    const unsigned log2_size = GetParam();
    const std::size_t n = std::size_t{1} << log2_size;
    const Plan plan = make_plan(n);
    ASSERT_NE(plan, nullptr);
    for (std::size_t count : {1u, 2u, 5u, 64u}) {
        // Keep a case below 2^21 values.
        if (count * n > (std::size_t{1} << 21)) continue;
        for (std::size_t distance : {n, n + 3}) {
            for (std::size_t offset : {0u, 1u}) {
                for (int direction : {FFTDEMO_FORWARD, FFTDEMO_INVERSE}) {
                    const Batch reference(n, count, distance, offset, 7 * log2_size + 3 * unsigned(count) + 1);
                    const std::vector<Complex> expected = reference.each_alone(plan.get(), direction);
                    for (unsigned threads : {1u, 2u, 3u, 7u, 16u}) {
                        Batch batch = reference;
                        ASSERT_EQ(fftdemo_transform_many(plan.get(), as_c(batch.data()), count, distance, direction,
                                                         threads),
                                  FFTDEMO_OK);
                        expect_same_bits(batch.buffer, expected, describe(batch, threads, direction));
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EveryThreadCount, testing::Values(0u, 1u, 2u, 3u, 4u, 5u, 7u, 12u, 15u, 17u,
                                                                    SHARED_TRANSFORM_MIN_LOG2),
                         [](const auto& info) { return "log2_" + std::to_string(info.param); });

// One large transform alone: 0 threads, one per processor, and more threads
// than processors give the same bits too.
TEST(OneTransform, EveryThreadCountGivesTheSameBits) {
    for (unsigned log2_size : {19u, 20u}) {
        const std::size_t n = std::size_t{1} << log2_size;
        const Plan plan = make_plan(n);
        ASSERT_NE(plan, nullptr);
        const Batch reference(n, 1, n, 0, log2_size);
        const std::vector<Complex> expected = reference.each_alone(plan.get(), FFTDEMO_FORWARD);
        for (unsigned threads : {0u, 4u, 64u, 1000u}) {
            Batch batch = reference;
            ASSERT_EQ(fftdemo_transform_many(plan.get(), as_c(batch.data()), 1, n, FFTDEMO_FORWARD, threads), FFTDEMO_OK);
            expect_same_bits(batch.buffer, expected, describe(batch, threads, FFTDEMO_FORWARD));
        }
    }
}

// The kernels' own batches and their transform on several threads, each
// against the same kernel's transform alone.
TEST(EveryKernel, BatchesAndThreadsGiveTheBitsOfTheTransformAlone) {
    for (const Kernel* kernel : runnable_kernels()) {
        for (unsigned log2_size : {1u, 2u, 3u, 4u, 6u, SHARED_TRANSFORM_MIN_LOG2}) {
            const std::size_t n = std::size_t{1} << log2_size;
            const KernelPlan plan = kernel_plan(*kernel, log2_size);
            ASSERT_NE(plan, nullptr);
            // Side by side in the lanes, arrays next to each other and arrays
            // a value apart take loads of their own.
            for (std::size_t count : {1u, 3u, 9u, 19u}) {
                for (const std::size_t distance : {n, n + 1}) {
                    for (unsigned threads : {1u, 3u}) {
                        const std::vector<Complex> input =
                            make_input(Input::ZerosAndInfinities, count * distance, log2_size);
                        std::vector<Complex> expected = input;
                        for (std::size_t k = 0; k < count; ++k) {
                            transform_execute::run(*plan, expected.data() + k * distance, FFT_INVERSE);
                        }
                        std::vector<Complex> data = input;
                        transform_execute::run_many(*plan, data.data(), count, distance, FFT_INVERSE, threads);
                        expect_same_bits(data, expected,
                                         std::string(kernel->name) + ", N " + std::to_string(n) + ", count " +
                                             std::to_string(count) + ", distance " + std::to_string(distance) +
                                             ", threads " + std::to_string(threads));
                    }
                }
            }
        }
    }
}

TEST(Batches, TheOneTransformCallIsABatchOfOne) {
    const std::size_t n = 64;
    const Plan plan = make_plan(n);
    ASSERT_NE(plan, nullptr);
    const std::vector<Complex> input = make_input(Input::Random, n, 5);
    std::vector<Complex> alone = input;
    std::vector<Complex> batch = input;
    ASSERT_EQ(fftdemo_transform(plan.get(), as_c(alone.data()), FFTDEMO_INVERSE), FFTDEMO_OK);
    ASSERT_EQ(fftdemo_transform_many(plan.get(), as_c(batch.data()), 1, n, FFTDEMO_INVERSE, 1), FFTDEMO_OK);
    expect_same_bits(batch, alone, "N 64");
}

// Each refused call returns its status and leaves every value as it was.
struct Refusal {
    const char* name;
    std::size_t count;
    std::size_t distance;
    int direction;
    int status;
};
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << "count " << c.count << ", distance " << c.distance << ", direction " << c.direction;
}

class Refusals : public testing::TestWithParam<Refusal> {};

TEST_P(Refusals, TouchNothing) {
    const Refusal& refusal = GetParam();
    const std::size_t n = 16;
    const Plan plan = make_plan(n);
    ASSERT_NE(plan, nullptr);
    const std::vector<Complex> input = make_input(Input::Random, 4 * n, 9);
    std::vector<Complex> data = input;
    EXPECT_EQ(fftdemo_transform_many(plan.get(), as_c(data.data()), refusal.count, refusal.distance,
                                     refusal.direction, 4),
              refusal.status);
    expect_same_bits(data, input, refusal.name);
}

INSTANTIATE_TEST_SUITE_P(
    Batches, Refusals,
    testing::Values(Refusal{"no_transforms", 0, 16, FFTDEMO_FORWARD, FFTDEMO_OK},
                    Refusal{"no_transforms_even_with_a_short_distance", 0, 1, FFTDEMO_FORWARD, FFTDEMO_OK},
                    Refusal{"distance_below_the_size", 2, 15, FFTDEMO_FORWARD, FFTDEMO_ERROR_ARGUMENT},
                    Refusal{"distance_zero", 2, 0, FFTDEMO_FORWARD, FFTDEMO_ERROR_ARGUMENT},
                    Refusal{"extent_overflows", SIZE_MAX / 16 + 2, 16, FFTDEMO_FORWARD, FFTDEMO_ERROR_ARGUMENT},
                    Refusal{"extent_overflows_by_the_last_array", 2, SIZE_MAX - 8, FFTDEMO_FORWARD,
                            FFTDEMO_ERROR_ARGUMENT},
                    // The second array's address would wrap onto the first.
                    Refusal{"second_array_wraps_onto_the_first", 2, SIZE_MAX / 2 + 1, FFTDEMO_FORWARD,
                            FFTDEMO_ERROR_ARGUMENT},
                    // A count of values that a size_t holds, but not their bytes.
                    Refusal{"bytes_past_the_address_space", 2, SIZE_MAX / 16 + 1, FFTDEMO_FORWARD,
                            FFTDEMO_ERROR_ARGUMENT},
                    Refusal{"bytes_past_the_largest_object", 2, static_cast<std::size_t>(PTRDIFF_MAX) / 16,
                            FFTDEMO_FORWARD, FFTDEMO_ERROR_ARGUMENT},
                    Refusal{"direction_two", 2, 16, 2, FFTDEMO_ERROR_ARGUMENT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Batches, NullPlanOrDataIsRefused) {
    const Plan plan = make_plan(16);
    std::vector<Complex> data(16);
    EXPECT_EQ(fftdemo_transform_many(nullptr, as_c(data.data()), 1, 16, FFTDEMO_FORWARD, 1), FFTDEMO_ERROR_ARGUMENT);
    EXPECT_EQ(fftdemo_transform_many(plan.get(), nullptr, 1, 16, FFTDEMO_FORWARD, 1), FFTDEMO_ERROR_ARGUMENT);
}

}  // namespace
