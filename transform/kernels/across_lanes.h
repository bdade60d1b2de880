// SPDX-License-Identifier: MIT
// Small transforms side by side: one transform in each lane of the kernel's
// registers, four at a time with AVX. Each lane runs the operations of the
// transform one value at a time, on its own transform's values, with the
// same twiddle in every lane, so each gives the same bits as it does alone,
// and no value moves between lanes until the last store.
//
// `Across` says how the lanes meet memory:
//   Across::Lanes                 the lanes whose twiddles and butterfly run
//   Across::TRANSFORMS            how many transforms run side by side
//   Across::MAX_LOG2              up to which size, 2^MAX_LOG2 points
//   Across::load(data, d, i)      value i of the transforms at data + t * d
//   Across::store(data, d, i, v)  the same values back
// or, all values at once where the Across reads them in blocks,
//   Across::load_values<N>(data, d, x)          every value i into x[i]
//   Across::store_values<N>(data, d, x, place)  each x[i] back to place(i)
// This header is included by each kernel's own source file only.
#pragma once

#include <cstddef>

#include "transform/bits.h"
#include "transform/ground.h"
#include "transform/plan.h"
#include "transform/kernels/scalar_lanes.h"
#include "transform/kernels/straight_line.h"

namespace {

// The twiddles of a transform of 2^LOG2 values, entries 0 to N/2 - 1, as the
// lanes hold them: made once for a whole batch, since the compiler must
// otherwise read the table again after every store to the data.
template <class Across, unsigned LOG2>
struct AcrossTwiddles {
    typename Across::Lanes::Twiddle of[(1u << LOG2) / 2];
};

// The transforms of 2^LOG2 values at data + t * distance, for t below
// Across::TRANSFORMS: the stages, each value in natural order at the end.
template <class Across, unsigned LOG2>
[[gnu::always_inline]] inline void straight_line_across(ValueOf<typename Across::Lanes>* data, std::size_t distance,
                                                        const AcrossTwiddles<Across, LOG2>& w) {
    using L = typename Across::Lanes;
    constexpr unsigned N = 1u << LOG2;
    typename L::Vec x[N];
    if constexpr (requires(typename L::Vec (&y)[N]) { Across::template load_values<N>(data, distance, y); }) {
        Across::template load_values<N>(data, distance, x);
    } else {
        unrolled<N>([&](auto i) { x[i] = Across::load(data, distance, i); });
    }
    unrolled<LOG2>([&](auto s) {
        constexpr unsigned half = N >> (s + 1);
        unrolled<(1u << s)>([&](auto g) {
            unrolled<half>([&](auto j) { L::butterfly(x[2 * g * half + j], x[(2 * g + 1) * half + j], w.of[g]); });
        });
    });
    constexpr auto PLACE = [](unsigned i) { return transform_bits::reverse_bits(i, LOG2); };
    if constexpr (requires { Across::template store_values<N>(data, distance, x, PLACE); }) {
        Across::template store_values<N>(data, distance, x, PLACE);
    } else {
        unrolled<N>([&](auto i) {
            constexpr unsigned place = transform_bits::reverse_bits(i, LOG2);
            Across::store(data, distance, place, x[i]);
        });
    }
}

// A batch of those transforms: Across::TRANSFORMS at a time, and the rest one
// at a time, one value at a time. An Across may name another,
// Across::Unaligned, which takes the batches whose arrays lie a distance
// apart that is no multiple of Across::ALIGNMENT values, up to the sizes
// that it runs.
template <class Across, unsigned LOG2>
void batch_across(const PlanOf<typename Across::Lanes>& plan, ValueOf<typename Across::Lanes>* data, std::size_t count, std::size_t distance,
                  RealOf<typename Across::Lanes> sine_factor) {
    if constexpr (requires { typename Across::Unaligned; }) {
        if constexpr (LOG2 <= Across::Unaligned::MAX_LOG2) {
            if (distance % Across::ALIGNMENT != 0) {
                return batch_across<typename Across::Unaligned, LOG2>(plan, data, count, distance, sine_factor);
            }
        }
    }
    std::size_t k = 0;
    if (count >= Across::TRANSFORMS) {
        const auto factor = Across::Lanes::factor(sine_factor);
        AcrossTwiddles<Across, LOG2> w;
        for (unsigned g = 0; g < (1u << LOG2) / 2; ++g) w.of[g] = Across::Lanes::twiddle(plan.table[g], factor);
        for (; k + Across::TRANSFORMS <= count; k += Across::TRANSFORMS) {
            straight_line_across<Across, LOG2>(data + k * distance, distance, w);
        }
    }
    for (; k < count; ++k) {
        ValueOf<typename Across::Lanes>* const one = data + k * distance;
        straight_line<ScalarLanes<RealOf<typename Across::Lanes>>, LOG2>(plan, one, one, sine_factor);
    }
}

}  // namespace
