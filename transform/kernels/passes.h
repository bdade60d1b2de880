// The transform in passes over memory, the form of every size above the
// straight-line ones: the kernel's pass plan walked with its pass bodies,
// then the last pass, which leaves the values in natural order.
// This header is included by each kernel's own source file only.
#pragma once

#include <cstddef>

#include "transform/fft.h"
#include "transform/kernels/last_pass.h"
#include "transform/kernels/lanes.h"
#include "transform/kernels/pass_bodies.h"
#include "transform/kernels/pass_plan.h"
#include "transform/kernels/reorder.h"

namespace {

// The smallest size that the lanes run: where WIDTH is above 1, the last two
// stages need whole quartets.
template <Lanes L>
constexpr unsigned LANES_MIN_LOG2 = L::WIDTH == 1 ? 1 : transform_layout::QUARTET_MIN_LOG2;

// The plans of the sizes that the lanes run, made at compile time.
template <Lanes L>
constexpr PassPlans PASS_PLANS = make_pass_plans(L::WIDTH, LANES_MIN_LOG2<L>);

template <Lanes L>
constexpr bool every_plan_runs_every_stage_once() {
    for (unsigned log2_size = LANES_MIN_LOG2<L>; log2_size < transform_kernels::LOG2_SIZES; ++log2_size) {
        const PassPlan& plan = PASS_PLANS<L>.of[log2_size];
        if (!runs_every_stage_once(plan) || plan.last_stages != (L::WIDTH > 1 ? 2 : 0)) return false;
    }
    return true;
}

// The stages left after the plan's passes, and the reordering.
template <Lanes L>
void last_pass(Complex* data, unsigned log2_size, const Complex* twiddles, const typename L::Factor& factor) {
    if constexpr (L::WIDTH > 1) {
        LastPass<L>(twiddles, factor).run(data, log2_size);
    } else {
        transform_kernels::reorder(data, log2_size);
    }
}

template <Lanes L>
void transform_in_passes(Complex* data, unsigned log2_size, const Complex* twiddles, double sine_factor) {
    static_assert(every_plan_runs_every_stage_once<L>());
    const auto factor = L::factor(sine_factor);
    const PassBodies<L> bodies(twiddles, factor);
    walk_plan(PASS_PLANS<L>.of[log2_size], [&](const Pass& pass, unsigned block_log2, std::size_t block) {
        bodies.run(pass, data, block_log2, block);
    });
    last_pass<L>(data, log2_size, twiddles, factor);
}

}  // namespace
