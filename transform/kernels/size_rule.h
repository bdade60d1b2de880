// SPDX-License-Identifier: MIT
// Which code runs which size, by one rule for every kernel: one point is its
// own transform; sizes too small to fill the kernel's lanes run straight
// through on one value at a time; the kernel's lanes run straight through up
// to STRAIGHT_LINE_MAX_LOG2, and in passes over memory above. Batches of the
// smallest sizes run side by side in the lanes, where the kernel says how.
// This header is included by each kernel's own source file only.
#pragma once

#include <bit>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "transform/kernels/across_lanes.h"
#include "transform/kernels/kernel.h"
#include "transform/kernels/lanes.h"
#include "transform/kernels/passes.h"
#include "transform/kernels/scalar_lanes.h"
#include "transform/kernels/straight_line.h"

namespace {

// Straight through while the values fill no more than sixteen of the lanes'
// vectors (16 points one value at a time, 32 with SSE2, 64 with AVX): that
// many values and their twiddles still fit the registers, so each is loaded
// and stored once; beyond, the values spill and a pass loop is cheaper.
template <Lanes L>
constexpr unsigned STRAIGHT_LINE_MAX_LOG2 = std::bit_width(16u * L::WIDTH) - 1;

void one_point(Complex*, unsigned, const Complex*, double) {}

// Side by side in the lanes up to 8 points: with 16 the values of four
// transforms no longer fit the registers.
constexpr unsigned ACROSS_MAX_LOG2 = 3;

template <Lanes L, unsigned LOG2>
constexpr transform_kernels::UnscaledTransform transform_for() {
    if constexpr (LOG2 == 0) {
        return one_point;
    } else if constexpr (LOG2 < LANES_MIN_LOG2<L>) {
        return straight_line<ScalarLanes, LOG2>;
    } else if constexpr (LOG2 <= STRAIGHT_LINE_MAX_LOG2<L>) {
        return straight_line<L, LOG2>;
    } else {
        return transform_in_passes<L>;
    }
}

// A batch of transforms one after another, in one call.
template <transform_kernels::UnscaledTransform ONE>
void one_after_another(Complex* data, std::size_t count, std::size_t distance, unsigned log2_size,
                       const Complex* twiddles, double sine_factor) {
    for (std::size_t k = 0; k < count; ++k) ONE(data + k * distance, log2_size, twiddles, sine_factor);
}

// No kernel runs transforms side by side unless it says how.
struct NoAcross {};

// Batches of the sizes that would run one value at a time run side by side
// in the lanes, where the kernel has a way to (across_lanes.h).
template <Lanes L, class Across, unsigned LOG2>
constexpr transform_kernels::UnscaledBatch batch_for() {
    if constexpr (!std::is_same_v<Across, NoAcross> && LOG2 >= 1 && LOG2 <= ACROSS_MAX_LOG2) {
        return batch_across<Across, LOG2>;
    } else {
        return one_after_another<transform_for<L, LOG2>()>;
    }
}

template <Lanes L, class Across = NoAcross>
constexpr transform_kernels::TransformsBySize transforms_by_size() {
    return [&]<unsigned... LOG2>(std::integer_sequence<unsigned, LOG2...>) {
        return transform_kernels::TransformsBySize{{transform_for<L, LOG2>()...},
                                                   {batch_for<L, Across, LOG2>()...},
                                                   transform_in_passes_in_parallel<L>};
    }(std::make_integer_sequence<unsigned, transform_kernels::LOG2_SIZES>{});
}

}  // namespace
