// SPDX-License-Identifier: MIT
// The grids, complex and with real input: the composition of the 1-D
// transforms along each axis, in the execute layer's grid.cpp.
#include "transform/execute.h"
#include "transform/kinds/kind.h"

namespace transform_kinds {

namespace {

std::size_t size_of(const fftdemo_plan& plan) { return plan.size; }

// The rows of the last axis hold last / 2 + 1 complex values.
std::size_t real_complex_size(const fftdemo_plan& plan) {
    const std::size_t last = plan.dims[plan.rank - 1];
    return plan.size / last * (last / 2 + 1);
}

}  // namespace

const Kind GRID = {transform_execute::run_grid, nullptr, nullptr, size_of};
const Kind REAL_GRID = {nullptr, transform_execute::run_real_grid_forward, transform_execute::run_real_grid_inverse,
                        real_complex_size};

}  // namespace transform_kinds
