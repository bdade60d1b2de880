// SPDX-License-Identifier: MIT
// A fixture for tests of the engine's process-wide plan: each test starts from
// the empty plan and releases the table that the plan holds at its end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "transform/fft.h"

class FreshPlan : public testing::Test {
protected:
    void SetUp() override { fft_plan = {}; }
    void TearDown() override {
        std::free(fft_plan.twiddles);
        fft_plan = {};
    }
};
