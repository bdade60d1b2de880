// SPDX-License-Identifier: MIT
// The grids, complex and with real input: the composition of the 1-D
// transforms along each axis, in the execute layer's grid.cpp.
#include "transform/execute.h"
#include "transform/kinds/create.h"
#include "transform/kind.h"

namespace transform_kinds {

namespace {

using transform_plan::Plan;

// Describes the two grid kinds to the execute layer and builds their plans. create_grid checks the
// axes, allocates one plan and gives it a 1-D plan for each axis; destroy releases them together.
// The plan's size is the point count of the whole grid, also for real input, whose spectrum is
// smaller.
template <class R>
std::size_t size_of(const Plan<R>& plan) { return plan.size; }

// The rows of the last axis hold last / 2 + 1 complex values.
template <class R>
std::size_t real_complex_size(const Plan<R>& plan) {
    // Only the last axis is halved: dims 4 x 8 give 32 / 8 * (8 / 2 + 1) = 20 values.
    const std::size_t last = plan.dims[plan.rank - 1];
    return plan.size / last * (last / 2 + 1);
}

template <class R>
constexpr Kind<R> GRID = {.transform = transform_execute::run_grid<R>, .complex_size = size_of<R>};
template <class R>
constexpr Kind<R> REAL_GRID = {.real_forward = transform_execute::run_real_grid_forward<R>,
                               .real_inverse = transform_execute::run_real_grid_inverse<R>,
                               .complex_size = real_complex_size<R>};

}  // namespace

}  // namespace transform_kinds

namespace transform_plan {

template <class R>
Plan<R>* create_grid(const transform_kernels::Kernel& kernel, unsigned rank, const std::size_t* dims, bool real) {
    if (rank < 2 || rank > 3) return nullptr;
    std::size_t size = 1;
    for (unsigned a = 0; a < rank; ++a) {
        // Dividing the limit keeps the product from overflowing, and refusing a zero axis keeps
        // the next round from dividing by zero.
        if (dims[a] == 0 || dims[a] > MAX_SIZE / size) return nullptr;
        size *= dims[a];
    }
    Plan<R>* const plan =
        allocate_plan(sizeof(Plan<R>), size, real ? transform_kinds::REAL_GRID<R> : transform_kinds::GRID<R>, kernel);
    if (plan == nullptr) return nullptr;
    plan->rank = rank;
    for (unsigned a = 0; a < rank; ++a) {
        plan->dims[a] = dims[a];
        // Real input changes only the last axis; the others run over complex values.
        plan->axes[a] = real && a == rank - 1 ? create_real<R>(kernel, dims[a]) : create<R>(kernel, dims[a]);
        if (plan->axes[a] == nullptr) {
            // Axes not reached are still empty from allocate_plan.
            destroy(plan);
            return nullptr;
        }
    }
    return plan;
}

template Plan<double>* create_grid<double>(const transform_kernels::Kernel&, unsigned, const std::size_t*, bool);
template Plan<float>* create_grid<float>(const transform_kernels::Kernel&, unsigned, const std::size_t*, bool);

}  // namespace transform_plan
