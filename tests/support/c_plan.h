// SPDX-License-Identifier: MIT
// Plans as the tests hold them: the C interface's, released when they go
// and made with a check that they were; and the engine's table of a size
// (test_inputs.h).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "fftdemo.h"
#include "test_inputs.h"
#include "transform/fft.h"

struct PlanDeleter {
    void operator()(fftdemo_plan* plan) const { fftdemo_plan_destroy(plan); }
};
using Plan = std::unique_ptr<fftdemo_plan, PlanDeleter>;

// The plan of `size` points, which the test expects to be made.
inline Plan make_plan(std::size_t size) {
    fftdemo_plan* plan = nullptr;
    EXPECT_EQ(fftdemo_plan_create(&plan, size), FFTDEMO_OK) << "size " << size;
    return Plan(plan);
}

// The engine's own values as the C interface's: one type in memory.
inline fftdemo_complex* as_c(Complex* data) { return reinterpret_cast<fftdemo_complex*>(data); }
