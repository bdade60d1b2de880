// Which code runs which size, the same rule for every kernel: one point is
// its own transform; sizes too small to fill the kernel's lanes run straight
// through on one value at a time; the kernel's lanes run straight through up
// to STRAIGHT_LINE_MAX_LOG2, and in passes over memory above.
// This header is included by each kernel's own source file only.
#pragma once

#include <bit>
#include <utility>

#include "transform/kernels.h"
#include "transform/quartet_twiddles.h"
#include "transform/scalar_lanes.h"
#include "transform/stages.h"
#include "transform/straight_line.h"

namespace {

// Straight through while the values fill no more than sixteen of the
// lanes' vectors: 16 points one value at a time, 32 with SSE2, 64 with AVX.
// Measured side by side: with AVX 64 points run 21% faster straight through
// than in passes, and 128 points 70% slower; one value at a time, 64 points
// run 2.3 times slower.
template <class Lanes>
constexpr unsigned STRAIGHT_LINE_MAX_LOG2 = std::bit_width(16u * Lanes::WIDTH) - 1;

// The smallest size that the lanes run: where WIDTH is above 1, the last two
// stages need whole quartets.
template <class Lanes>
constexpr unsigned LANES_MIN_LOG2 = Lanes::WIDTH == 1 ? 1 : transform_layout::QUARTET_MIN_LOG2;

void one_point(Complex*, unsigned, const Complex*, double) {}

template <class Lanes>
void passes(Complex* data, unsigned log2_size, const Complex* twiddles, double sine_factor) {
    Stages<Lanes>(twiddles, sine_factor).run(data, log2_size);
}

template <class Lanes, unsigned LOG2>
constexpr transform_kernels::StagesFunction stages_for() {
    if constexpr (LOG2 == 0) {
        return one_point;
    } else if constexpr (LOG2 < LANES_MIN_LOG2<Lanes>) {
        return straight_line<ScalarLanes, LOG2>;
    } else if constexpr (LOG2 <= STRAIGHT_LINE_MAX_LOG2<Lanes>) {
        return straight_line<Lanes, LOG2>;
    } else {
        return passes<Lanes>;
    }
}

template <class Lanes>
constexpr transform_kernels::SizeTable size_table() {
    return [&]<unsigned... LOG2>(std::integer_sequence<unsigned, LOG2...>) {
        return transform_kernels::SizeTable{{stages_for<Lanes, LOG2>()...}};
    }(std::make_integer_sequence<unsigned, transform_kernels::LOG2_SIZES>{});
}

}  // namespace
