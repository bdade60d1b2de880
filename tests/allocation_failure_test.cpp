/*
 * Checks what a failed allocation of the twiddle table leaves behind. Each test lets allocations
 * fail only within the scope of a FailingAllocations object, then examines the results once that
 * scope has closed. Two tests call fft_init directly, on an empty plan and after a success, and
 * read the global fft_plan that fft works from; the last runs the whole demo and compares its
 * captured streams.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "demo/driver.h"
#include "expected_output.h"
#include "failing_allocation.h"
#include "fresh_plan.h"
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
    // The table belongs to the caller, and the failed call has already dropped the plan's pointer
    // to it, as the last check on the plan confirms.
    std::free(table);
    EXPECT_EQ(fft_plan.size, 4);
    EXPECT_EQ(fft_plan.log2_size, 2);
    EXPECT_EQ(fft_plan.twiddles, nullptr);

    Complex data[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    EXPECT_EQ(fft(data, FFT_INVERSE), 0);
    for (int i = 0; i < 4; ++i) {
        // Element i began as (2i + 1, 2i + 2), so these are the input values, untouched even
        // though the plan's size still matches the data.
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
    const auto lines = split_lines(expected_output());
    ASSERT_EQ(lines.size(), 102u);
    std::string signal_table;
    // The first 34 of the 102 expected lines are all that may be printed before the failure.
    for (int i = 0; i < 34; ++i) signal_table += lines[i];
    EXPECT_EQ(out.contents(), signal_table);
    EXPECT_EQ(err.contents(), "fftdemo: cannot allocate the twiddle table for the transform\n");
}

}  // namespace
