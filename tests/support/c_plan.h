// SPDX-License-Identifier: MIT
// Plans of the C interface as the tests hold them: released when they go,
// made with a check that they were.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "fftdemo.h"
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
