// SPDX-License-Identifier: MIT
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
#include "transform/thread_pool.h"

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
void last_pass(Complex* data, unsigned log2_size, const Complex* twiddles, const typename L::Factor& factor,
               unsigned threads = 1) {
    if constexpr (L::WIDTH > 1) {
        const LastPass<L> pass(twiddles, factor);
        if (threads <= 1) {
            pass.run(data, log2_size);
            return;
        }
        const std::size_t parts = transform_kernels::PARTS_PER_THREAD * threads;
        transform_threads::for_each_task(threads, parts, [&](std::size_t part) {
            pass.run_part(data, log2_size, part, parts);
        });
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

// The same passes on up to `threads` threads. The first splits run level by
// level, each on slices of the columns of every block of its level, until
// the blocks are enough to share out whole; then each block is finished depth
// first by one thread, as in the transform alone; then the last pass, in
// parts. Every butterfly is the same operations on the same values as
// there: only the order of independent ones changes.
template <Lanes L>
void transform_in_passes_in_parallel(Complex* data, unsigned log2_size, const Complex* twiddles,
                                     double sine_factor, unsigned threads) {
    const auto factor = L::factor(sine_factor);
    const PassBodies<L> bodies(twiddles, factor);
    const PassPlan& plan = PASS_PLANS<L>.of[log2_size];
    const std::size_t wanted = transform_kernels::PARTS_PER_THREAD * threads;

    unsigned level = 0;
    std::size_t blocks = 1;
    for (; level < plan.split_count && blocks < wanted; ++level) {
        const Pass& split = plan.splits[level];
        const std::size_t columns = std::size_t{1} << (split.group_log2 - split.stages);
        std::size_t slices = 1;
        while (blocks * slices < wanted && columns / (2 * slices) >= L::WIDTH) slices *= 2;
        const std::size_t slice = columns / slices;
        transform_threads::for_each_task(threads, blocks * slices, [&](std::size_t task) {
            const std::size_t begin = task % slices * slice;
            bodies.run_columns(split, data, task / slices, begin, begin + slice);
        });
        blocks <<= split.stages;
    }
    transform_threads::for_each_task(threads, blocks, [&](std::size_t block) {
        walk_plan(plan, [&](const Pass& pass, unsigned block_log2, std::size_t b) {
            bodies.run(pass, data, block_log2, b);
        }, block, level);
    });
    last_pass<L>(data, log2_size, twiddles, factor, threads);
}

}  // namespace
