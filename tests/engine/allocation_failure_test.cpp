// SPDX-License-Identifier: MIT
// The run and the plan when the twiddle table cannot be allocated, and the
// release of the table, through hooks behind malloc and free.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "demo/driver.h"
#include "expected_output.h"
#include "failing_allocation.h"
#include "fftdemo.h"
#include "fresh_plan.h"
#include "kernel_plans.h"
#include "test_output.h"
#include "transform/fft.h"

namespace {

using AllocationFailure = FreshPlan;

TEST_F(AllocationFailure, AtTheStartLeavesTheEmptyPlan) {
    {
        FailingAllocations failing;
        EXPECT_EQ(fft_init(32, 5), nullptr);
    }
    EXPECT_EQ(fft_plan.size, 0);
    EXPECT_EQ(fft_plan.log2_size, 0);
    EXPECT_EQ(fft_plan.twiddles, nullptr);

    Complex data[1] = {{2.0, -3.0}};
    EXPECT_EQ(fft(data, FFT_FORWARD), 0);
    EXPECT_EQ(data[0].re, 2.0);
    EXPECT_EQ(data[0].im, -3.0);
}

TEST_F(AllocationFailure, AfterASuccessKeepsTheSizeAndTransformsNothing) {
    Complex* table = fft_init(4, 2);
    ASSERT_NE(table, nullptr);
    {
        FailingAllocations failing;
        EXPECT_EQ(fft_init(8, 3), nullptr);
    }
    std::free(table);
    EXPECT_EQ(fft_plan.size, 4);
    EXPECT_EQ(fft_plan.log2_size, 2);
    EXPECT_EQ(fft_plan.twiddles, nullptr);

    Complex data[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    EXPECT_EQ(fft(data, FFT_INVERSE), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(data[i].re, 2 * i + 1);
        EXPECT_EQ(data[i].im, 2 * i + 2);
    }
}

TEST_F(AllocationFailure, TheRunStopsAfterTheSignalTableWithStatusOne) {
    CapturedStream out;
    CapturedStream err;
    int status = 0;
    {
        FailingAllocations failing;
        status = run_demo(out.get(), err.get());
    }
    EXPECT_EQ(status, 1);
    ASSERT_EQ(split_lines(expected_output()).size(), 102u);
    EXPECT_EQ(out.contents(), expected_signal_table());
    EXPECT_EQ(err.contents(), "fftdemo: cannot allocate the twiddle table for the transform\n");
}

TEST_F(AllocationFailure, TheRunReleasesTheTwiddleTable) {
    CapturedStream out;
    CapturedStream err;
    forget_releases();
    EXPECT_EQ(run_demo(out.get(), err.get()), 0);
    ASSERT_NE(fft_plan.twiddles, nullptr);
    EXPECT_TRUE(was_released(fft_plan.twiddles));
    // The plan keeps the address of the released table; the fixture must not
    // release it again.
    fft_plan = {};
}

}  // namespace

namespace {

bool holds_the_pattern(const unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] != GuardedAllocations::PATTERN) return false;
    }
    return true;
}

// The bytes that a plan's block must hold written: the table's N/2 entries
// and the kernel's own bytes; a one-point plan's table has no entry, but its
// block holds one, so that it is not taken for a failed allocation. The
// plan's memory is within the header's bound for every kernel, and not one
// byte after the block is written.
void expect_filled(const transform_plan::Plan<double>& plan, std::size_t asked, bool guard_intact) {
    const std::size_t n = plan.size;
    const std::string what = std::string(plan.kernel->name) + " kernel, N = " + std::to_string(n);
    EXPECT_LE(asked, 24 * n + 512) << what;
    EXPECT_TRUE(guard_intact) << what << ": written past the block's end";
    const auto* table = reinterpret_cast<const unsigned char*>(plan.table);
    if (n == 1) {
        EXPECT_TRUE(holds_the_pattern(table, sizeof(Complex))) << "the one-point table has no entry to write";
    }
    const std::size_t entry_bytes = n == 1 ? 0 : n / 2 * sizeof(Complex);
    for (std::size_t offset = 0; offset < entry_bytes; offset += sizeof(double)) {
        ASSERT_FALSE(holds_the_pattern(table + offset, sizeof(double)))
            << what << ": the table's double at byte " << offset << " was not written";
    }
    const auto* extra = static_cast<const unsigned char*>(plan.extra);
    const std::size_t extra_bytes = plan.routines().extra_bytes(plan.size);
    for (std::size_t offset = 0; offset < extra_bytes; offset += sizeof(double)) {
        ASSERT_FALSE(holds_the_pattern(extra + offset, sizeof(double)))
            << what << ": the kernel's double at byte " << offset << " was not written";
    }
}

TEST(TwiddleTable, FillsItsBlockAtEverySize) {
    for (int log2_size = 0; log2_size <= 15; ++log2_size) {
        const std::size_t n = std::size_t{1} << log2_size;
        FftPlan plan{};
        GuardedAllocations guarded;
        ASSERT_NE(fft_init_plan(&plan, static_cast<std::uint16_t>(n), static_cast<std::int16_t>(log2_size)), nullptr);
        const std::unique_ptr<Complex, decltype(&std::free)> table(plan.twiddles, &std::free);
        const transform_plan::Plan<double>& built = transform_plan::plan_after(plan.twiddles, n);
        EXPECT_EQ(built.table, plan.twiddles);
        expect_filled(built, guarded.last_size(), guarded.guard_intact());
    }
}

TEST(TwiddleTable, EveryKernelsPlanFillsItsBlock) {
    for (const Kernel* kernel : runnable_kernels()) {
        for (unsigned log2_size : {0u, 1u, 3u, 4u, 5u, 6u, 7u, 10u, 17u, 20u}) {
            GuardedAllocations guarded;
            const KernelPlan plan = kernel_plan(*kernel, log2_size);
            ASSERT_NE(plan, nullptr);
            expect_filled(*plan, guarded.last_size(), guarded.guard_intact());
        }
    }
}

}  // namespace

namespace {

// The C interface's plans: a failed allocation is a status, with no plan and
// nothing kept; a plan is one allocation, within the header's bound, all of
// which it releases.
TEST(CPlan, WithoutMemoryIsAStatusAndNoPlan) {
    for (std::size_t size : {std::size_t{1}, std::size_t{64}, std::size_t{1} << 20}) {
        fftdemo_plan* plan = reinterpret_cast<fftdemo_plan*>(&plan);
        forget_releases();
        {
            FailingAllocations failing;
            EXPECT_EQ(fftdemo_plan_create(&plan, size), FFTDEMO_ERROR_MEMORY) << "size " << size;
        }
        EXPECT_EQ(plan, nullptr);
    }
}

// The largest plan is attempted: without its memory it is a memory status,
// never a size refused.
TEST(CPlan, OfTheLargestSizeIsAttempted) {
    fftdemo_plan* plan = nullptr;
    FailingAllocations failing;
    EXPECT_EQ(fftdemo_plan_create(&plan, std::size_t{1} << 30), FFTDEMO_ERROR_MEMORY);
    EXPECT_EQ(plan, nullptr);
}

// The sizing behind that attempt, without allocating: every kernel's plan
// of 2^30 points has its bytes, within the header's bound, where a size_t
// holds them (a 32-bit one does not), and no plan of 2^31 has any. (Bytes
// of 0 for 2^30 would be refused as a failed allocation, which the test
// above cannot tell from one.)
TEST(CPlan, TheLargestSizeHasItsBytesAndTheNextNone) {
    for (const Kernel* kernel : transform_kernels::all_kernels()) {
        const std::size_t bytes = transform_plan::memory_bytes<double>(*kernel, std::size_t{1} << 30);
        if constexpr (sizeof(std::size_t) >= 8) {
            EXPECT_GT(bytes, std::size_t{1} << 33) << kernel->name;
            EXPECT_LE(bytes, 24 * (std::size_t{1} << 30) + 512) << kernel->name;
        } else {
            EXPECT_EQ(bytes, 0u) << kernel->name;
        }
        EXPECT_EQ(transform_plan::memory_bytes<double>(*kernel, std::size_t{1} << 31), 0u) << kernel->name;
    }
}

// The plan of n points, and the bytes of its last allocation, which it
// wrote no byte past.
fftdemo_plan* guarded_plan(std::size_t n, std::size_t& bytes) {
    fftdemo_plan* plan = nullptr;
    GuardedAllocations guarded;
    EXPECT_EQ(fftdemo_plan_create(&plan, n), FFTDEMO_OK);
    bytes = guarded.last_size();
    EXPECT_TRUE(guarded.guard_intact()) << "N = " << n << ": written past the block's end";
    return plan;
}

TEST(CPlan, IsOneBlockWithinTheHeadersBound) {
    for (unsigned log2_size : {0u, 4u, 10u, 20u}) {
        const std::size_t n = std::size_t{1} << log2_size;
        std::size_t bytes = 0;
        fftdemo_plan* const plan = guarded_plan(n, bytes);
        ASSERT_NE(plan, nullptr);
        EXPECT_LE(bytes, 24 * n + 512) << "N = " << n;
        forget_releases();
        const void* memory = plan->memory;
        fftdemo_plan_destroy(plan);
        EXPECT_TRUE(was_released(memory)) << "N = " << n;
    }
}

// The lengths that are not powers of two: a plan without its memory (its
// own, or that of the transform it runs: Rader's of 1009 points runs one of
// 1008, the chirp of 10007 one of 32768) is a status and no plan, with
// nothing kept; a transform without its room is a status with the data
// untouched, and one whose room is on the stack needs no heap.
TEST(CPlan, OfEveryLengthWithoutMemoryIsAStatusAndNoPlan) {
    for (std::size_t size : {std::size_t{12}, std::size_t{1000}, std::size_t{1009}, std::size_t{10007}}) {
        for (unsigned allowed : {0u, 1u, 2u}) {
            fftdemo_plan* plan = reinterpret_cast<fftdemo_plan*>(&plan);
            forget_releases();
            {
                FailingAllocations failing(allowed);
                const int status = fftdemo_plan_create(&plan, size);
                // A mixed-radix plan is one allocation: with one allowed, it
                // is made; Rader's is three (the plan of 1008, its own, and
                // the room of the filter's transform), the chirp's two.
                const unsigned needed = size == 1009 ? 3 : size == 10007 ? 2 : 1;
                if (allowed >= needed) {
                    EXPECT_EQ(status, FFTDEMO_OK) << "size " << size;
                    fftdemo_plan_destroy(plan);
                    continue;
                }
                EXPECT_EQ(status, FFTDEMO_ERROR_MEMORY) << "size " << size << ", " << allowed << " allowed";
            }
            EXPECT_EQ(plan, nullptr);
        }
    }
}

TEST(CPlan, OfEveryLengthWithoutRoomLeavesTheDataUntouched) {
    for (std::size_t size : {std::size_t{100}, std::size_t{1000}, std::size_t{1009}, std::size_t{10007}, std::size_t{17}}) {
        fftdemo_plan* plan = nullptr;
        ASSERT_EQ(fftdemo_plan_create(&plan, size), FFTDEMO_OK);
        std::vector<fftdemo_complex> data(3 * size);
        for (std::size_t k = 0; k < data.size(); ++k) data[k] = {static_cast<double>(k), -1.0};
        const std::vector<fftdemo_complex> input = data;
        int status = FFTDEMO_OK, many_status = FFTDEMO_OK;
        {
            FailingAllocations failing;
            status = fftdemo_transform(plan, data.data(), FFTDEMO_FORWARD);
            if (status != FFTDEMO_OK) many_status = fftdemo_transform_many(plan, data.data(), 3, size, FFTDEMO_INVERSE, 2);
        }
        // 100 points need 100 values of room, and 17, a radix, 17: both on
        // the stack.
        const bool on_the_stack = size <= 128;
        EXPECT_EQ(status, on_the_stack ? FFTDEMO_OK : FFTDEMO_ERROR_MEMORY) << size;
        if (!on_the_stack) {
            EXPECT_EQ(many_status, FFTDEMO_ERROR_MEMORY) << size;
            EXPECT_EQ(std::memcmp(data.data(), input.data(), data.size() * sizeof(fftdemo_complex)), 0) << size;
        }
        fftdemo_plan_destroy(plan);
    }
}

// Real and grid plans that run transforms needing room have all of it, in
// one block, before they touch the data: a call without it is a status with
// both sides untouched, and one block is all it needs.
TEST(CPlan, RealAndGridPlansWithoutRoomLeaveTheDataUntouched) {
    struct Case {
        const char* name;
        std::vector<std::size_t> dims;
        bool real;
    };
    for (const Case& c : {Case{"1000 reals", {1000}, true}, Case{"1001 reals", {1001}, true},
                          Case{"2018 reals (Rader's half)", {2018}, true}, Case{"3 x 1000", {3, 1000}, false},
                          Case{"1000 x 3", {1000, 3}, false}, Case{"real 4 x 1009", {4, 1009}, true},
                          Case{"real 1009 x 4 x 2", {1009, 4, 2}, true}}) {
        fftdemo_plan* plan = nullptr;
        ASSERT_EQ(c.real ? fftdemo_plan_create_nd_real(&plan, c.dims.size(), c.dims.data())
                         : fftdemo_plan_create_nd(&plan, c.dims.size(), c.dims.data()),
                  FFTDEMO_OK)
            << c.name;
        const std::size_t n = fftdemo_plan_size(plan), last = c.dims.back();
        const std::size_t values = c.real ? n / last * (last / 2 + 1) : n;
        std::vector<fftdemo_complex> data(3 * values);
        for (std::size_t k = 0; k < data.size(); ++k) data[k] = {static_cast<double>(k % 17), -1.0};
        std::vector<double> reals(3 * n, 0.25);
        const std::vector<fftdemo_complex> data_before = data;
        const std::vector<double> reals_before = reals;
        {
            FailingAllocations failing;
            for (unsigned threads : {1u, 3u}) {
                if (c.real) {
                    EXPECT_EQ(fftdemo_real_forward_many(plan, reals.data(), n, data.data(), values, 3, threads),
                              FFTDEMO_ERROR_MEMORY)
                        << c.name << ", threads " << threads;
                    EXPECT_EQ(fftdemo_real_inverse_many(plan, data.data(), values, reals.data(), n, 3, threads),
                              FFTDEMO_ERROR_MEMORY)
                        << c.name << ", threads " << threads;
                } else {
                    EXPECT_EQ(fftdemo_transform_many(plan, data.data(), 3, n, FFTDEMO_FORWARD, threads),
                              FFTDEMO_ERROR_MEMORY)
                        << c.name << ", threads " << threads;
                }
            }
        }
        EXPECT_EQ(std::memcmp(data.data(), data_before.data(), data.size() * sizeof(fftdemo_complex)), 0) << c.name;
        EXPECT_EQ(std::memcmp(reals.data(), reals_before.data(), reals.size() * sizeof(double)), 0) << c.name;
        FailingAllocations one_block(1);
        if (c.real) {
            EXPECT_EQ(fftdemo_real_forward_many(plan, reals.data(), n, data.data(), values, 3, 1), FFTDEMO_OK) << c.name;
        } else {
            EXPECT_EQ(fftdemo_transform_many(plan, data.data(), 3, n, FFTDEMO_FORWARD, 1), FFTDEMO_OK) << c.name;
        }
        fftdemo_plan_destroy(plan);
    }
}

// Single precision keeps the same rules: no plan and a status where its
// memory cannot be had, and no data touched where a call's room cannot.
TEST(CPlan, OfSinglePrecisionWithoutMemoryIsAStatusAndTouchesNothing) {
    for (std::size_t size : {std::size_t{16}, std::size_t{1000}, std::size_t{1009}, std::size_t{10007}}) {
        for (auto create : {fftdemo_plan_create_f32, fftdemo_plan_create_real_f32}) {
            fftdemo_plan* plan = reinterpret_cast<fftdemo_plan*>(&plan);
            {
                FailingAllocations failing;
                EXPECT_EQ(create(&plan, size), FFTDEMO_ERROR_MEMORY) << "size " << size;
            }
            EXPECT_EQ(plan, nullptr);
        }
    }
    const std::size_t dims[] = {4, 1009};
    fftdemo_plan* complex = nullptr;
    fftdemo_plan* real = nullptr;
    ASSERT_EQ(fftdemo_plan_create_nd_f32(&complex, 2, dims), FFTDEMO_OK);
    ASSERT_EQ(fftdemo_plan_create_nd_real_f32(&real, 2, dims), FFTDEMO_OK);
    const std::size_t n = 4 * 1009, values = 4 * (1009 / 2 + 1);
    std::vector<fftdemo_complex_f32> data(2 * n);
    for (std::size_t k = 0; k < data.size(); ++k) data[k] = {static_cast<float>(k % 17), -1.0f};
    std::vector<float> reals(2 * n, 0.25f);
    const std::vector<fftdemo_complex_f32> data_before = data;
    const std::vector<float> reals_before = reals;
    {
        FailingAllocations failing;
        EXPECT_EQ(fftdemo_transform_many_f32(complex, data.data(), 2, n, FFTDEMO_FORWARD, 3), FFTDEMO_ERROR_MEMORY);
        EXPECT_EQ(fftdemo_real_forward_many_f32(real, reals.data(), n, data.data(), values, 2, 1), FFTDEMO_ERROR_MEMORY);
        EXPECT_EQ(fftdemo_real_inverse_many_f32(real, data.data(), values, reals.data(), n, 2, 1), FFTDEMO_ERROR_MEMORY);
    }
    EXPECT_EQ(std::memcmp(data.data(), data_before.data(), data.size() * sizeof(fftdemo_complex_f32)), 0);
    EXPECT_EQ(std::memcmp(reals.data(), reals_before.data(), reals.size() * sizeof(float)), 0);
    fftdemo_plan_destroy(complex);
    fftdemo_plan_destroy(real);
}

// The plans within the header's bounds: 16 N + 8 KiB where the factors are
// small, 176 N + 8 KiB for Rader's and the chirp (their plans and those of
// the transforms they run).
TEST(CPlan, OfEveryLengthIsWithinTheHeadersBound) {
    for (std::size_t n : {std::size_t{3}, std::size_t{1000}, std::size_t{3 * 5 * 7 * 11 * 13 * 17 * 19},
                          std::size_t{2 * 29791}}) {
        std::size_t bytes = 0;
        fftdemo_plan* const plan = guarded_plan(n, bytes);
        ASSERT_NE(plan, nullptr);
        EXPECT_LE(bytes, 16 * n + 8192) << "N = " << n;
        fftdemo_plan_destroy(plan);
    }
    // The chirp's plan is its last allocation, after that of its power of
    // two. (Rader's last is the room of its filter's transform, released at
    // once: its bound is the sum of its plan's 24 bytes a point and that of
    // its transform of p - 1 points.)
    for (std::size_t n : {std::size_t{83}, std::size_t{10007}, std::size_t{1000003}}) {
        std::size_t own = 0;
        fftdemo_plan* const plan = guarded_plan(n, own);
        ASSERT_NE(plan, nullptr);
        // The padded plan's bytes, within its own bound, and the chirp's.
        std::size_t padded = 1;
        while (padded < 2 * n - 1) padded *= 2;
        EXPECT_LE(own + 24 * padded + 512, 176 * n + 8192) << "N = " << n;
        EXPECT_LE(own, 16 * n + 16 * padded + 1024) << "N = " << n;
        // Released with the plan it runs (once it was not).
        forget_releases();
        const void* memory = plan->memory;
        const void* inner = static_cast<transform_plan::Plan<double>*>(plan)->padded->memory;
        fftdemo_plan_destroy(plan);
        EXPECT_TRUE(was_released(memory) && was_released(inner)) << "N = " << n;
    }
    for (std::size_t n : {std::size_t{37}, std::size_t{1009}, std::size_t{65537}}) {
        fftdemo_plan* plan = nullptr;
        ASSERT_EQ(fftdemo_plan_create(&plan, n), FFTDEMO_OK);
        forget_releases();
        const void* memory = plan->memory;
        const void* inner = static_cast<transform_plan::Plan<double>*>(plan)->padded->memory;
        fftdemo_plan_destroy(plan);
        EXPECT_TRUE(was_released(memory) && was_released(inner)) << "N = " << n;
    }
}

}  // namespace
