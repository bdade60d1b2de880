// SPDX-License-Identifier: MIT
// The pass plan: which passes over memory a transform of 2^log2_size values
// runs, how many stages each takes and on which groups, for lanes of a given
// width. It is data, computed from the size alone; a kernel's executor walks
// it with its own pass bodies, and so does the timing tool.
//
// Stage s of an N-point transform has 2^s groups; group g pairs element
// 2g*half + j with (2g+1)*half + j, for j below half = N / 2^(s+1), and uses
// twiddle entry g. A pass runs `stages` stages on one group of its first
// stage at a time: the group's 2^group_log2 values at group_number *
// 2^group_log2, taken as 2^stages rows of 2^(group_log2 - stages) values.
// Every butterfly is the same operations on the same values in any order that
// respects this, so the passes go depth first, to keep the work in the
// caches:
// - the splits: each runs on a whole block, the first on all the values; the
//   2^stages rows it leaves are blocks of their own, each finished by the
//   next split and what follows before the next row's turn;
// - the leaf passes: once a block fits the level-1 cache, passes one after
//   another across every group of the block;
// - `last_stages` stages that are left to the kernel's last pass, which puts
//   the values in natural order (the portable kernel's reordering, with none
//   left).
// Blocks of one level are independent of each other, and so are the groups
// of one pass and the columns of one group: those are the places where work
// can be divided.
// This header is included by each kernel's own source file only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "transform/kernels/kernel.h"

namespace {

// What a pass runs on each of its groups.
enum class PassBody : std::uint8_t {
    Radix2,  // one stage
    Radix4,  // two stages
    Radix8,  // three stages
    // Two stages on groups whose rows are one register of the lanes each,
    // two groups at a time: they are the inner stages of one group of the
    // stage above, so the two run as one body of eight registers.
    NarrowRadix4Pairs,
};

struct Pass {
    PassBody body;
    std::uint8_t stages;       // 1, 2 or 3
    std::uint8_t group_log2;   // each group of its first stage has 2^group_log2 values
    bool first;                // the transform's first pass: it reads the caller's layout
};

constexpr unsigned MAX_SPLITS = 12;
constexpr unsigned MAX_LEAF_PASSES = 8;

struct PassPlan {
    unsigned log2_size;
    unsigned split_count;
    Pass splits[MAX_SPLITS];
    unsigned leaf_log2;        // the splits leave blocks of 2^leaf_log2 values
    unsigned leaf_count;
    Pass leaf[MAX_LEAF_PASSES];
    unsigned last_stages;      // stages left to the last pass
};

// A block of 2^LEAF_LOG2 values (16 KiB) is finished inside the level-1 cache.
constexpr unsigned LEAF_LOG2 = 10;
// An odd number of stages starts with a lone one below this size, which
// leaves two halves of a size that the leaves run well, and with three
// stages in one pass from it up, where two halves would not fit the leaves.
constexpr unsigned RADIX8_MIN_LOG2 = 12;
// Leaves of at least 2^RADIX8_LEAF_LOG2 values take three stages a pass too,
// wherever what is left can still end in pairs of stages.
constexpr unsigned RADIX8_LEAF_LOG2 = 8;

// The plan for 2^log2_size values and lanes of `width` values. With a width
// above 1 the last two stages, whose groups are narrower than the lanes, are
// left to the last pass, and log2_size is at least 4.
constexpr PassPlan make_pass_plan(unsigned log2_size, unsigned width) {
    PassPlan plan{};
    plan.log2_size = log2_size;
    bool first = true;
    auto split = [&](PassBody body, unsigned stages, unsigned k) {
        plan.splits[plan.split_count++] = {body, static_cast<std::uint8_t>(stages),
                                           static_cast<std::uint8_t>(k), first};
        first = false;
    };

    unsigned k = log2_size;
    if (k % 2 == 1 && k < RADIX8_MIN_LOG2) {
        split(PassBody::Radix2, 1, k);
        k -= 1;
    }
    // Above the leaves an even block takes two stages a pass, down to leaves
    // of the largest size, and an odd one three, which leaves an even one.
    while (k % 2 == 1 || k > LEAF_LOG2) {
        if (k % 2 == 0) {
            split(PassBody::Radix4, 2, k);
            k -= 2;
        } else {
            split(PassBody::Radix8, 3, k);
            k -= 3;
        }
    }

    plan.leaf_log2 = k;
    unsigned done = 0;
    while (done < k) {
        const unsigned left = k - done;
        Pass pass{PassBody::Radix4, 2, static_cast<std::uint8_t>(left), first};
        if (k >= RADIX8_LEAF_LOG2 && left >= 5 && left != 6) {
            pass.body = PassBody::Radix8;
            pass.stages = 3;
        } else {
            const unsigned row = 1u << (left - 2);
            // Narrower groups are the last two stages.
            if (row < width) break;
            // Groups come in twos once the leaf has more than one.
            if (row == width && done > 0) pass.body = PassBody::NarrowRadix4Pairs;
        }
        plan.leaf[plan.leaf_count++] = pass;
        first = false;
        done += pass.stages;
    }
    plan.last_stages = k - done;
    return plan;
}

// Whether the passes of a plan, the last pass's stages among them, run every
// stage once: each split takes its stages off the block it splits, and the
// leaf passes and the last pass share the leaf's.
constexpr bool runs_every_stage_once(const PassPlan& plan) {
    unsigned k = plan.log2_size;
    for (unsigned i = 0; i < plan.split_count; ++i) {
        if (plan.splits[i].group_log2 != k) return false;
        k -= plan.splits[i].stages;
    }
    if (k != plan.leaf_log2) return false;
    for (unsigned i = 0; i < plan.leaf_count; ++i) {
        if (plan.leaf[i].group_log2 != k) return false;
        k -= plan.leaf[i].stages;
    }
    return k == plan.last_stages;
}

// The plans of every size for lanes of WIDTH values, made at compile time,
// from the smallest size that runs in passes up; smaller sizes have empty
// plans.
struct PassPlans {
    PassPlan of[transform_kernels::LOG2_SIZES];
};

constexpr PassPlans make_pass_plans(unsigned width, unsigned min_log2) {
    PassPlans plans{};
    for (unsigned log2_size = min_log2; log2_size < transform_kernels::LOG2_SIZES; ++log2_size) {
        plans.of[log2_size] = make_pass_plan(log2_size, width);
    }
    return plans;
}

// Calls visit(pass, block_log2, block) for every pass of the plan from split
// number `level` on, on block number `block` of that level and the blocks it
// splits into, in the order of the transform: block number `block` of a
// level holds the 2^block_log2 values from block * 2^block_log2 on. From
// level 0 and block 0, that is the whole transform.
template <class Visit>
void walk_plan(const PassPlan& plan, const Visit& visit, std::size_t block = 0, unsigned level = 0) {
    if (level == plan.split_count) {
        for (unsigned p = 0; p < plan.leaf_count; ++p) visit(plan.leaf[p], plan.leaf_log2, block);
        return;
    }
    const Pass& split = plan.splits[level];
    visit(split, split.group_log2, block);
    const std::size_t rows = std::size_t{1} << split.stages;
    for (std::size_t row = 0; row < rows; ++row) walk_plan(plan, visit, block * rows + row, level + 1);
}

}  // namespace
