// The run and the plan when the twiddle table cannot be allocated, and the
// release of the table, through hooks behind malloc and free.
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
