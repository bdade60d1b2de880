// SPDX-License-Identifier: MIT
// A kernel's code of one precision made from its lanes (kernel.h), by one
// rule of which code runs which size: one point is its own transform; sizes too small to fill the
// lanes run straight through on one value at a time; the lanes run straight
// through up to STRAIGHT_LINE_MAX_LOG2, and in passes over memory above.
// Batches of the smallest sizes run side by side in the lanes, where the
// kernel says how.
// This header is included by each kernel's own source file only.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "transform/kernels/across_lanes.h"
#include "transform/kernels/columns.h"
#include "transform/kernels/factor_stage.h"
#include "transform/kernels/kernel.h"
#include "transform/kernels/lanes.h"
#include "transform/kernels/last_pass.h"
#include "transform/kernels/passes.h"
#include "transform/kernels/scalar_lanes.h"
#include "transform/kernels/scale_lanes.h"
#include "transform/kernels/split_lanes.h"
#include "transform/kernels/straight_line.h"
#include "transform/plan.h"

namespace {

// The stages of the lanes' last pass; none one value wide.
template <Lanes L>
constexpr unsigned last_stages_of() {
    if constexpr (L::WIDTH == 1) {
        return 0;
    } else {
        return L::LAST_STAGES;
    }
}

// The smallest size that the lanes run: where WIDTH is above 1, the last
// pass needs one whole middle.
template <Lanes L>
constexpr unsigned LANES_MIN_LOG2 = L::WIDTH == 1 ? 1 : 2 * last_stages_of<L>();

// Straight through while the values fill no more than sixteen of the lanes'
// vectors (16 points one value at a time, 32 with SSE2, 64 with AVX): that
// many values and their twiddles still fit the registers, so each is loaded
// and stored once; beyond, the values spill and a pass loop is cheaper.
template <Lanes L>
constexpr unsigned STRAIGHT_LINE_MAX_LOG2 = std::bit_width(16u * L::WIDTH) - 1;

template <class L>
using Transform = transform_plan::Transform<RealOf<L>>;
template <class L>
using Batch = transform_plan::Batch<RealOf<L>>;

template <class R>
void one_point(const transform_plan::Plan<R>&, const ComplexOf<R>* source, ComplexOf<R>* data, R) {
    if (source != data) *data = *source;
}

template <Lanes L, unsigned LOG2>
constexpr Transform<L> transform_for() {
    if constexpr (LOG2 == 0) {
        return one_point<RealOf<L>>;
    } else if constexpr (LOG2 < LANES_MIN_LOG2<L>) {
        return straight_line<ScalarLanes<RealOf<L>>, LOG2>;
    } else if constexpr (LOG2 <= STRAIGHT_LINE_MAX_LOG2<L>) {
        return straight_line<L, LOG2>;
    } else {
        return transform_in_passes<L>;
    }
}

// A kernel may have narrower lanes too, which run every size that they run
// straight through: wide lanes need a whole middle of their last pass, and
// below it the narrower ones beat one value at a time.
template <Lanes Narrow>
constexpr bool runs_narrow(unsigned log2_size) {
    return !std::is_same_v<Narrow, ScalarLanes<RealOf<Narrow>>> && log2_size <= STRAIGHT_LINE_MAX_LOG2<Narrow>;
}

// And still narrower ones, which run the sizes too small for the narrower
// lanes' last pass that they run whole. Which lanes run a size: 0 for L, 1
// for Narrow, 2 for Narrowest.
template <Lanes L, Lanes Narrow, Lanes Narrowest>
constexpr unsigned lanes_of_size(unsigned log2_size) {
    if (!runs_narrow<Narrow>(log2_size)) return 0;
    const bool narrowest = Narrowest::WIDTH > 1 && Narrowest::WIDTH < Narrow::WIDTH &&
                           log2_size < LANES_MIN_LOG2<Narrow> && log2_size >= LANES_MIN_LOG2<Narrowest>;
    return narrowest ? 2 : 1;
}

template <Lanes L, Lanes Narrow, Lanes Narrowest, unsigned LOG2>
constexpr Transform<L> transform_for() {
    constexpr unsigned which = lanes_of_size<L, Narrow, Narrowest>(LOG2);
    if constexpr (which == 2) {
        return transform_for<Narrowest, LOG2>();
    } else if constexpr (which == 1) {
        return transform_for<Narrow, LOG2>();
    } else {
        return transform_for<L, LOG2>();
    }
}

// A batch of transforms one after another.
template <class R, transform_plan::Transform<R> ONE>
void one_after_another(const transform_plan::Plan<R>& plan, ComplexOf<R>* data, std::size_t count,
                       std::size_t distance, R sine_factor) {
    for (std::size_t k = 0; k < count; ++k) ONE(plan, data + k * distance, data + k * distance, sine_factor);
}

// No kernel runs transforms side by side unless it says how.
struct NoAcross {
    static constexpr unsigned MAX_LOG2 = 0;
};

// Batches of the sizes that would run one value at a time run side by side
// in the lanes, where the kernel has a way to (across_lanes.h).
template <Lanes L, class Across, Lanes Narrow, Lanes Narrowest, unsigned LOG2>
constexpr Batch<L> batch_for() {
    if constexpr (LOG2 >= 1 && LOG2 <= Across::MAX_LOG2) {
        return batch_across<Across, LOG2>;
    } else {
        return one_after_another<RealOf<L>, transform_for<L, Narrow, Narrowest, LOG2>()>;
    }
}

// The code of every size, by log2 size.
template <Lanes L, class Across, Lanes Narrow, Lanes Narrowest>
constexpr auto CODE = []<unsigned... LOG2>(std::integer_sequence<unsigned, LOG2...>) {
    struct {
        std::array<Transform<L>, sizeof...(LOG2)> transforms;
        std::array<Batch<L>, sizeof...(LOG2)> batches;
    } code{{transform_for<L, Narrow, Narrowest, LOG2>()...}, {batch_for<L, Across, Narrow, Narrowest, LOG2>()...}};
    return code;
}(std::make_integer_sequence<unsigned, std::countr_zero(transform_plan::MAX_SIZE) + 1>{});

// The code of a grid's columns where they lie, for lanes wider than one
// value: one column at a time would read each cache line of a row once for
// every column in it.
template <Lanes L, unsigned LOG2>
constexpr transform_plan::Columns<RealOf<L>> columns_for() {
    if constexpr (L::WIDTH > 1 && LOG2 >= 1 && LOG2 <= COLUMNS_MAX_LOG2) {
        return columns<L, LOG2>;
    } else {
        return nullptr;
    }
}

template <Lanes L>
constexpr auto COLUMNS = []<unsigned... LOG2>(std::integer_sequence<unsigned, LOG2...>) {
    return std::array<transform_plan::Columns<RealOf<L>>, sizeof...(LOG2)>{columns_for<L, LOG2>()...};
}(std::make_integer_sequence<unsigned, std::countr_zero(transform_plan::MAX_SIZE) + 1>{});

template <Lanes L>
transform_plan::Columns<RealOf<L>> columns_of(std::size_t size) {
    return COLUMNS<L>[std::countr_zero(size)];
}

template <Lanes L, class Across, Lanes Narrow, Lanes Narrowest>
Transform<L> transform_of(std::size_t size) {
    return CODE<L, Across, Narrow, Narrowest>.transforms[std::countr_zero(size)];
}
template <Lanes L, class Across, Lanes Narrow, Lanes Narrowest>
Batch<L> batch_of(std::size_t size) {
    return CODE<L, Across, Narrow, Narrowest>.batches[std::countr_zero(size)];
}

// The lanes' own bytes of a plan: their last pass's twiddles, one set for
// each middle of the sizes that the lanes run.
template <Lanes L>
std::size_t extra_bytes_of(unsigned log2_size) {
    if constexpr (L::WIDTH == 1) {
        return 0;
    } else {
        return log2_size < LANES_MIN_LOG2<L> ? 0 : middle_count<L>(log2_size) * sizeof(typename L::LastTwiddles);
    }
}

template <Lanes L>
void fill_extra_of(const ValueOf<L>* table, unsigned log2_size, void* extra) {
    if constexpr (L::WIDTH > 1) {
        if (log2_size < LANES_MIN_LOG2<L>) return;
        auto* const twiddles = static_cast<typename L::LastTwiddles*>(extra);
        for (std::size_t m = 0; m < middle_count<L>(log2_size); ++m) {
            L::fill_last_twiddles(table, log2_size, m, twiddles[LastPass<L>::slot(log2_size, m)]);
        }
    }
}

// Those of the lanes that run the size.
template <Lanes L, Lanes Narrow, Lanes Narrowest>
std::size_t extra_bytes(std::size_t size) {
    const auto log2_size = static_cast<unsigned>(std::countr_zero(size));
    switch (lanes_of_size<L, Narrow, Narrowest>(log2_size)) {
        case 2: return extra_bytes_of<Narrowest>(log2_size);
        case 1: return extra_bytes_of<Narrow>(log2_size);
        default: return extra_bytes_of<L>(log2_size);
    }
}

template <Lanes L, Lanes Narrow, Lanes Narrowest>
void fill_extra(const ValueOf<L>* table, std::size_t size, void* extra) {
    const auto log2_size = static_cast<unsigned>(std::countr_zero(size));
    switch (lanes_of_size<L, Narrow, Narrowest>(log2_size)) {
        case 2: return fill_extra_of<Narrowest>(table, log2_size, extra);
        case 1: return fill_extra_of<Narrow>(table, log2_size, extra);
        default: return fill_extra_of<L>(table, log2_size, extra);
    }
}

// The split step's values of k side by side, and the scaling's reals: as
// many as the lanes, which hold one part of WIDTH values a register, and at
// least the 16 bytes that every processor's vectors hold.
template <Lanes L>
constexpr unsigned SPLIT_WIDTH = std::max<unsigned>(L::WIDTH, 16 / sizeof(RealOf<L>));

// How much code a kernel has of the mixed-radix passes: all of it, or, for
// one whose vectors the compiler builds of narrower ones, where all of it
// takes minutes to compile (on s390x), one stage a pass in the caller's
// layout, of the radices to 7 (the larger run one value at a time).
enum class Passes { All, Plain };

// A kernel's code of the precision of lanes L; of Across where it runs small
// transforms side by side, of Narrow where it has narrower lanes for the
// small sizes, and of Narrowest where it has still narrower ones: for the
// sizes too small for Narrow's last pass, and for the mixed-radix stages
// whose strides neither fills (the floats of AVX-512 take four a register
// there: a length's strides of small factors are multiples of four far more
// often than of eight or sixteen).
template <Lanes L, class Across = NoAcross, Lanes Narrow = ScalarLanes<RealOf<L>>, Passes PASSES = Passes::All,
          Lanes Narrowest = Narrow>
constexpr transform_kernels::Routines<RealOf<L>> routines_of() {
    static_assert(std::is_same_v<RealOf<L>, RealOf<Narrow>> && std::is_same_v<RealOf<L>, RealOf<Narrowest>>);
    using R = RealOf<L>;
    return {L::WIDTH,
            last_stages_of<L>(),
            extra_bytes<L, Narrow, Narrowest>,
            fill_extra<L, Narrow, Narrowest>,
            transform_of<L, Across, Narrow, Narrowest>,
            batch_of<L, Across, Narrow, Narrowest>,
            columns_of<L>,
            split_columns<L>,
            finish_block<L>,
            last_pass_part<L>,
            PASSES == Passes::All,
            stage_lanes<L, Narrow, Narrowest>,
            stage_code<L, Narrow, PASSES == Passes::All, Narrowest>,
            scale_values<R, SPLIT_WIDTH<L>>,
            divide_values<R, SPLIT_WIDTH<L>>,
            SplitLoops<R, SPLIT_WIDTH<L>>::forward,
            SplitLoops<R, SPLIT_WIDTH<L>>::inverse};
}

// For kernels that run wherever they are built, and are taken there.
inline bool everywhere(const transform_processor::Answers&) { return true; }

}  // namespace
