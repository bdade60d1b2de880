// SPDX-License-Identifier: MIT
// Small transforms straight through: every value loaded once into a
// register, the stages run on the registers one after another, with no pass
// loop, and every value stored once at its place in natural order. The
// butterflies are the lanes', as in the passes, on the same values in the
// same order of stages, so the results are the same bits.
// This header is included by each kernel's own source file only.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "transform/bits.h"
#include "transform/ground.h"
#include "transform/kernels/lanes.h"
#include "transform/kernels/last_pass.h"
#include "transform/kernels/unrolled.h"
#include "transform/plan.h"

namespace {

// The transform of the 2^LOG2 values at source, left at data (which may be
// source): the stages and the reordering, unscaled. With lanes wider than
// one value, LOG2 is at least twice the stages of their last pass.
template <Lanes L, unsigned LOG2>
void straight_line(const PlanOf<L>& plan, const ValueOf<L>* source, ValueOf<L>* data, RealOf<L> sine_factor) {
    constexpr unsigned N = 1u << LOG2;
    constexpr unsigned WIDTH = L::WIDTH;
    const ValueOf<L>* const twiddles = plan.table;
    const auto factor = L::factor(sine_factor);
    typename L::Vec x[N / WIDTH];
    unrolled<N / WIDTH>([&](auto i) { x[i] = L::load_first(source + i * WIDTH); });

    // Stage s has 2^s groups of twice `half` values; register i holds values
    // i * WIDTH and on. Wider lanes leave their last stages to the groups of
    // the last pass.
    constexpr unsigned LAST_HALF = [] {
        if constexpr (WIDTH == 1) {
            return 1u;
        } else {
            return LAST_GROUP<L>;
        }
    }();
    unrolled<LOG2>([&](auto s) {
        constexpr unsigned half = N >> (s + 1);
        if constexpr (half >= LAST_HALF) {
            constexpr unsigned registers = half / WIDTH;
            unrolled<(1u << s)>([&](auto g) {
                const auto w = L::twiddle(twiddles[g], factor);
                unrolled<registers>([&](auto j) {
                    L::butterfly(x[2 * g * registers + j], x[(2 * g + 1) * registers + j], w);
                });
            });
        }
    });

    if constexpr (WIDTH == 1) {
        unrolled<N>([&](auto i) {
            constexpr unsigned place = transform_bits::reverse_bits(i, LOG2);
            data[place] = x[i];
        });
    } else {
        // The last stages, the groups of one middle at a time; at these
        // sizes the plan holds the middles' twiddles in their own order
        // (LastPass::slot).
        constexpr unsigned G = LAST_GROUP<L>;
        constexpr unsigned middles = middle_count<L>(LOG2);
        constexpr unsigned parts = LAST_PARTS<L>;
        const auto* last_twiddles = static_cast<const typename L::LastTwiddles*>(plan.extra);
        unrolled<middles>([&](auto m) {
            typename L::Vec groups[G][parts];
            unrolled<G>([&](auto h) {
                unrolled<parts>([&](auto p) { groups[h][p] = x[(h * middles + m) * parts + p]; });
            });
            typename L::Vec rows[G][parts];
            L::last_stages(groups, last_twiddles[m], factor, rows);
            constexpr unsigned target = transform_bits::reverse_bits(m, LOG2 - 2 * L::LAST_STAGES);
            store_rows<L>(data + G * target, N / G, rows);
        });
    }
}

}  // namespace
