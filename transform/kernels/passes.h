// SPDX-License-Identifier: MIT
// The transform in passes over memory, the form of every size above the
// straight-line ones: the plan's schedule walked with the kernel's pass
// bodies, then the last pass, which leaves the values in natural order; and
// the same work in the parts that the execute layer shares among threads.
// This header is included by each kernel's own source file only.
#pragma once

#include <cstddef>

#include "transform/ground.h"
#include "transform/kernels/lanes.h"
#include "transform/kernels/last_pass.h"
#include "transform/kernels/pass_bodies.h"
#include "transform/kernels/reorder.h"
#include "transform/plan.h"
#include "transform/schedule.h"

namespace {

// Calls visit(pass, block_log2, block) for every pass of the schedule from
// split number `level` on, on block number `block` of that level and the
// blocks it splits into, in the order of the transform: block number `block`
// of a level holds the 2^block_log2 values from block * 2^block_log2 on.
// From level 0 and block 0, that is the whole transform.
template <class Visit>
void walk_schedule(const transform_plan::Schedule& schedule, const Visit& visit, std::size_t block = 0,
                   unsigned level = 0) {
    if (level == schedule.split_count) {
        for (unsigned p = 0; p < schedule.leaf_count; ++p) visit(schedule.leaf[p], schedule.leaf_log2, block);
        return;
    }
    const transform_plan::Pass& split = schedule.splits[level];
    visit(split, split.group_log2, block);
    const std::size_t rows = std::size_t{1} << split.stages;
    for (std::size_t row = 0; row < rows; ++row) walk_schedule(schedule, visit, block * rows + row, level + 1);
}

// Part `part` of `parts` of the stages left after the schedule's passes,
// and the reordering.
template <Lanes L>
void last_pass(const PlanOf<L>& plan, ValueOf<L>* data, const typename L::Factor& factor, std::size_t part,
               std::size_t parts) {
    if constexpr (L::WIDTH > 1) {
        const LastPass<L> pass(static_cast<const typename L::LastTwiddles*>(plan.extra), factor);
        pass.run(data, plan.schedule.log2_size, part, parts);
    } else {
        transform_kernels::reorder<RealOf<L>>(data, plan.schedule.log2_size, part, parts);
    }
}

template <Lanes L, bool FROM>
void passes_from(const PlanOf<L>& plan, const ValueOf<L>* source, ValueOf<L>* data,
                 const typename L::Factor& factor) {
    const PassBodies<L, FROM> bodies(plan.table, factor, source, data);
    walk_schedule(plan.schedule, [&](const transform_plan::Pass& pass, unsigned block_log2, std::size_t block) {
        bodies.run(pass, data, block_log2, block);
    });
    last_pass<L>(plan, data, factor, 0, 1);
}

// In place, the first pass reads the values where they are written, as the
// pass bodies do alone; from a source elsewhere, it reads them there.
template <Lanes L>
void transform_in_passes(const PlanOf<L>& plan, const ValueOf<L>* source, ValueOf<L>* data, RealOf<L> sine_factor) {
    const auto factor = L::factor(sine_factor);
    if (source == data) {
        passes_from<L, false>(plan, source, data, factor);
    } else {
        passes_from<L, true>(plan, source, data, factor);
    }
}

// The parts of that transform, as kernel.h describes them.
template <Lanes L>
void split_columns(const PlanOf<L>& plan, ValueOf<L>* data, unsigned level, std::size_t block, std::size_t begin,
                   std::size_t end, RealOf<L> sine_factor) {
    const PassBodies<L> bodies(plan.table, L::factor(sine_factor));
    bodies.run_columns(plan.schedule.splits[level], data, block, begin, end);
}

template <Lanes L>
void finish_block(const PlanOf<L>& plan, ValueOf<L>* data, unsigned level, std::size_t block, RealOf<L> sine_factor) {
    const PassBodies<L> bodies(plan.table, L::factor(sine_factor));
    walk_schedule(plan.schedule, [&](const transform_plan::Pass& pass, unsigned block_log2, std::size_t b) {
        bodies.run(pass, data, block_log2, b);
    }, block, level);
}

template <Lanes L>
void last_pass_part(const PlanOf<L>& plan, ValueOf<L>* data, std::size_t part, std::size_t parts,
                    RealOf<L> sine_factor) {
    last_pass<L>(plan, data, L::factor(sine_factor), part, parts);
}

}  // namespace
