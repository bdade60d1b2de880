// SPDX-License-Identifier: MIT
// Plans as the tests hold them: the C interface's, released when they go
// and made with a check that they were, and the engine's table of a size,
// as the tests give it to each kernel.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "fftdemo.h"
#include "transform/fft.h"
#include "transform/twiddle_table.h"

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

// The engine's table of 2^log2_size points, in a block of its full size.
inline std::vector<Complex> table_of(unsigned log2_size) {
    std::vector<Complex> block(transform_table::table_bytes(log2_size) / sizeof(Complex));
    transform_table::fill_table(block.data(), log2_size);
    return block;
}

// The engine's own values as the C interface's: one type in memory.
inline fftdemo_complex* as_c(Complex* data) { return reinterpret_cast<fftdemo_complex*>(data); }
