// SPDX-License-Identifier: MIT
// A kernel: the engine's arithmetic with one set of instructions. Every
// kernel gives the same bits; they differ in speed only. Each is defined in
// its own source file, built for its instructions (kernel_of.h makes one
// from its lanes), and listed by the registry.
//
// A kernel computes the blocks of work that the execute layer hands it, on
// the thread that calls it: a whole transform or a batch of them, and the
// parts of one transform in passes that threads may run at once. It never
// starts a thread: the execute layer shares the work, and divides the
// inverse by N where it chooses, with the kernel's `scale`.
//
// The transforms of powers of two are the bodies below; the real transform
// runs them at half the size, and its split step (split_lanes.h) in the
// kernel's own vectors.
#pragma once

#include <cstddef>

#include "transform/ground.h"
#include "transform/plan.h"
#include "transform/processor.h"

namespace transform_kernels {

// A kernel's code of one precision, R double or float: its lanes hold
// twice as many floats as doubles.
template <class R>
struct Routines {
    using Value = ComplexOf<R>;
    // Its lanes, for the schedule: values a register holds, and the stages
    // of the last pass, whose groups are narrower than that (0 where a lane
    // is one value wide).
    unsigned width;
    unsigned last_stages;

    // Its own bytes of a plan of `size` points, a power of two, the twiddles
    // that its last pass reads in lane order, and how it fills them from the
    // table.
    std::size_t (*extra_bytes)(std::size_t size);
    void (*fill_extra)(const Value* table, std::size_t size, void* extra);

    // The complex transform of a power of two, unscaled, the sine of every
    // twiddle multiplied by sine_factor (the direction):
    // - the code of one transform of `size` values, stages and reordering,
    //   and of a batch of them, which the plan keeps;
    transform_plan::Transform<R> (*transform_for)(std::size_t size);
    transform_plan::Batch<R> (*batch_for)(std::size_t size);
    // - the code of `width` columns of a grid where they lie, or null for a
    //   size that the kernel leaves to be copied into rows;
    transform_plan::Columns<R> (*columns_for)(std::size_t size);
    // - and the parts of one transform in passes: columns `begin` to `end`
    //   of split number `level` on its block number `block`;
    void (*split_columns)(const transform_plan::Plan<R>& plan, Value* data, unsigned level, std::size_t block,
                          std::size_t begin, std::size_t end, R sine_factor);
    //   every pass from split number `level` on, on block number `block` of
    //   that level and the blocks it splits into, depth first;
    void (*finish_block)(const transform_plan::Plan<R>& plan, Value* data, unsigned level, std::size_t block,
                         R sine_factor);
    //   and part `part` of `parts` of the last pass, once every block is
    //   finished. The parts touch values of their own.
    void (*last_pass)(const transform_plan::Plan<R>& plan, Value* data, std::size_t part, std::size_t parts,
                      R sine_factor);
    // Together, splits level by level, then the blocks, then the last pass,
    // they are the same operations as the transform.

    // The mixed-radix transform's passes (factor_stage.h): the lanes that run
    // one on `stride` sub-transforms side by side, each of m butterflies of
    // its last stage (m 0 for a pass that runs in place); and their code
    // for each radix of transform_factors::RADICES, or for two that join
    // (`next`, 0 for none), with the layouts of plan.h; null for
    // StageLanes::None, where the pass runs one value at a time in the
    // engine's own code.
    bool joins_stages;  // whether it has the code of two stages joined, and of the lanes' own layouts
    transform_plan::StageLanes (*stage_lanes)(std::size_t stride, std::size_t m);
    transform_plan::StageCode<R> (*stage_for)(unsigned radix, unsigned next, transform_plan::StageLanes lanes,
                                              unsigned layout);

    // The inverse's division by N: `count` values times 1/N, where N is a
    // power of two; and each part divided by N, for any other N.
    void (*scale)(Value* data, std::size_t count, R reciprocal);
    void (*divide)(Value* data, std::size_t count, R divisor);

    // The real kind's split step, forward in place (Z[0] to Z[M-1] at
    // `data` to X[0] to X[M]) and inverse (X at `in` to Z at `out`), with the
    // twiddles W[0] to W[M-1].
    void (*split_forward)(const Value* twiddles, Value* data, std::size_t half);
    void (*split_inverse)(const Value* twiddles, const Value* in, Value* out, std::size_t half);
};

struct Kernel {
    const char* name;
    // Whether a processor and its operating system run the kernel's
    // instructions, from their answers to cpuid and xgetbv (processor.h).
    bool (*runs_on)(const transform_processor::Answers& answers);
    // Whether the engine takes it by default where it runs: not where the
    // processor runs its instructions more slowly than a narrower kernel's.
    bool (*preferred_on)(const transform_processor::Answers& answers);
    // Both of this processor; asked when the first plan is made.
    bool runs_here() const { return runs_on(transform_processor::this_processor()); }
    bool preferred_here() const { return preferred_on(transform_processor::this_processor()); }

    // Its code of each precision.
    Routines<double> doubles;
    Routines<float> floats;
    template <class R>
    const Routines<R>& routines() const {
        if constexpr (transform_plan::PRECISION<R> == Precision::Double) {
            return doubles;
        } else {
            return floats;
        }
    }
};

}  // namespace transform_kernels

template <class R>
const transform_kernels::Routines<R>& transform_plan::Plan<R>::routines() const {
    return kernel->template routines<R>();
}

