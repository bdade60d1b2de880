// SPDX-License-Identifier: MIT
// The grids, complex and with real input: the composition of the 1-D
// transforms along each axis, in the execute layer's grid.cpp.
#include "transform/execute.h"
#include "transform/kinds/create.h"
#include "transform/kind.h"

namespace transform_kinds {

namespace {

std::size_t size_of(const fftdemo_plan& plan) { return plan.size; }

// The rows of the last axis hold last / 2 + 1 complex values.
std::size_t real_complex_size(const fftdemo_plan& plan) {
    const std::size_t last = plan.dims[plan.rank - 1];
    return plan.size / last * (last / 2 + 1);
}

}  // namespace

const Kind GRID = {.transform = transform_execute::run_grid, .complex_size = size_of};
const Kind REAL_GRID = {.real_forward = transform_execute::run_real_grid_forward,
                        .real_inverse = transform_execute::run_real_grid_inverse,
                        .complex_size = real_complex_size};

}  // namespace transform_kinds

namespace transform_plan {

fftdemo_plan* create_grid(const transform_kernels::Kernel& kernel, unsigned rank, const std::size_t* dims, bool real) {
    if (rank < 2 || rank > 3) return nullptr;
    std::size_t size = 1;
    for (unsigned a = 0; a < rank; ++a) {
        if (dims[a] == 0 || dims[a] > MAX_SIZE / size) return nullptr;
        size *= dims[a];
    }
    fftdemo_plan* const plan =
        allocate_plan(sizeof(fftdemo_plan), size, real ? transform_kinds::REAL_GRID : transform_kinds::GRID, kernel);
    if (plan == nullptr) return nullptr;
    plan->rank = rank;
    for (unsigned a = 0; a < rank; ++a) {
        plan->dims[a] = dims[a];
        plan->axes[a] = real && a == rank - 1 ? create_real(kernel, dims[a]) : create(kernel, dims[a]);
        if (plan->axes[a] == nullptr) {
            destroy(plan);
            return nullptr;
        }
    }
    return plan;
}

}  // namespace transform_plan
