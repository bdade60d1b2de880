// SPDX-License-Identifier: MIT
// The schedule: what a plan of a power of two runs, as data: for a transform
// in passes over memory, which passes run, how many stages each takes and on
// which groups. The plan makes it once, for its size and its kernel's lanes;
// the kernel walks it with its own pass bodies, and the execute layer reads
// it to share the passes among threads.
//
// Stage s of an N-point transform has 2^s groups; group g pairs element
// 2g*half + j with (2g+1)*half + j, for j below half = N / 2^(s+1), and uses
// twiddle entry g. A pass runs `stages` stages on one group of its first
// stage at a time: the group's 2^group_log2 values at group_number *
// 2^group_log2, taken as 2^stages rows of 2^(group_log2 - stages) values.
// Every butterfly is the same operations on the same values in any order
// that respects this, so the passes go depth first, to keep the work in the
// caches:
// - the splits: each runs on a whole block, the first on all the values; the
//   2^stages rows it leaves are blocks of their own, each finished by the
//   next split and what follows before the next row's turn;
// - the leaf passes: once a block fits the level-1 cache, passes one after
//   another across every group of the block;
// - `last_stages` stages that are left to the kernel's last pass, whose
//   groups are narrower than the lanes, and which puts the values in natural
//   order (the portable kernel's reordering, with none left).
// Blocks of one level are independent of each other, and so are the groups
// of one pass and the columns of one group: those are the places where work
// can be divided.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace transform_plan {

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

struct Schedule {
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

// The schedule of the complex transform of `size` values, a power of two, in
// passes, for lanes of `width` values whose last pass takes `last_stages`
// stages (0 where the lanes are one value wide). The size is at least
// 2^(2 * last_stages).
constexpr Schedule make_schedule(std::size_t size, unsigned width, unsigned last_stages) {
    Schedule schedule{};
    const auto log2_size = static_cast<unsigned>(std::countr_zero(size));
    schedule.log2_size = log2_size;
    bool first = true;
    auto split = [&](PassBody body, unsigned stages, unsigned k) {
        schedule.splits[schedule.split_count++] = {body, static_cast<std::uint8_t>(stages),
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

    schedule.leaf_log2 = k;
    unsigned left = k;
    while (left > last_stages) {
        // The stages still to take before the last pass's.
        const unsigned taken = left - last_stages;
        Pass pass{PassBody::Radix4, 2, static_cast<std::uint8_t>(left), first};
        if (k >= RADIX8_LEAF_LOG2 && taken >= 3 && taken != 4) {
            pass.body = PassBody::Radix8;
            pass.stages = 3;
        } else if (taken == 1) {
            pass.body = PassBody::Radix2;
            pass.stages = 1;
        } else if ((1u << (left - 2)) == width && left < k) {
            // Groups come in twos once the leaf has more than one.
            pass.body = PassBody::NarrowRadix4Pairs;
        }
        schedule.leaf[schedule.leaf_count++] = pass;
        first = false;
        left -= pass.stages;
    }
    schedule.last_stages = left;
    return schedule;
}

// Whether a schedule's passes, the last pass's stages among them, run every
// stage once: each split takes its stages off the block it splits, and the
// leaf passes and the last pass share the leaf's.
constexpr bool runs_every_stage_once(const Schedule& schedule) {
    unsigned k = schedule.log2_size;
    for (unsigned i = 0; i < schedule.split_count; ++i) {
        if (schedule.splits[i].group_log2 != k) return false;
        k -= schedule.splits[i].stages;
    }
    if (k != schedule.leaf_log2) return false;
    for (unsigned i = 0; i < schedule.leaf_count; ++i) {
        if (schedule.leaf[i].group_log2 != k) return false;
        k -= schedule.leaf[i].stages;
    }
    return k == schedule.last_stages;
}

// Every schedule of every width and size that the kernels run.
constexpr bool every_schedule_runs_every_stage_once() {
    constexpr struct { unsigned width, last_stages; } LANES[] = {{1, 0}, {2, 2}, {4, 2}, {8, 3}};
    for (const auto& lanes : LANES) {
        for (unsigned log2_size = 2 * lanes.last_stages + 1; log2_size <= 30; ++log2_size) {
            const Schedule schedule = make_schedule(std::size_t{1} << log2_size, lanes.width, lanes.last_stages);
            if (!runs_every_stage_once(schedule) || schedule.last_stages != lanes.last_stages) return false;
        }
    }
    return true;
}
static_assert(every_schedule_runs_every_stage_once());

}  // namespace transform_plan
