// Which code runs which size, by one rule for every kernel: one point is its
// own transform; sizes too small to fill the kernel's lanes run straight
// through on one value at a time; the kernel's lanes run straight through up
// to STRAIGHT_LINE_MAX_LOG2, and in passes over memory above.
// This header is included by each kernel's own source file only.
#pragma once

#include <bit>
#include <utility>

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

template <Lanes L>
constexpr transform_kernels::TransformsBySize transforms_by_size() {
    return [&]<unsigned... LOG2>(std::integer_sequence<unsigned, LOG2...>) {
        return transform_kernels::TransformsBySize{{transform_for<L, LOG2>()...}};
    }(std::make_integer_sequence<unsigned, transform_kernels::LOG2_SIZES>{});
}

}  // namespace
