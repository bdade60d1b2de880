// SPDX-License-Identifier: MIT
// A grid's columns where they lie: the transforms of WIDTH adjacent columns
// at once, one column a lane, so that value i of all of them, WIDTH values
// side by side in row i, is one load_first of the lanes. Each lane runs the
// radix-2 stages of its column one value at a time, with the same twiddle in
// every lane, so each column gets the bits of its transform alone.
//
// The stages run in passes of up to COLUMN_PASS_LOG2 of them, on their
// values in registers: the first reads the grid, the last writes each value
// to its bit-reversed row of the grid, and between them the values stay in
// a scratch of N x WIDTH values, in the lanes' own layout. A column of up to
// 2^COLUMN_PASS_LOG2 values runs in one pass, grid to grid.
// This header is included by each kernel's own source file only.
#pragma once

#include <cstddef>

#include "transform/bits.h"
#include "transform/ground.h"
#include "transform/kernels/lanes.h"
#include "transform/kernels/unrolled.h"
#include "transform/plan.h"

namespace {

// Stages a pass: up to four, on 16 values. With AVX-512's 8 lanes of
// doubles they and their 15 twiddles spill some registers, but four stages
// a pass beat three, whose passes are more (Zen 5: 128 x 128 complex, 42
// against 51 us); with the AVX kernel's 16 registers, neither wins at every
// size.
constexpr unsigned COLUMN_PASS_LOG2 = 4;
// The longest columns, 2^11 values, whose scratch (256 KiB of 8 complex
// doubles a row) stays within the level-2 cache; at 4096 values the copy
// into rows is faster (4096 x 4096 complex, 205 ms against 181).
constexpr unsigned COLUMNS_MAX_LOG2 = 11;

// Where a pass reads or leaves its values: the grid, value p at
// data + p * stride in the caller's layout; the scratch, value p at
// scratch + p * WIDTH in the lanes' own; or, for the last pass, the grid's
// row p reversed, times the inverse's 1/N where it scales.
enum class Side { Grid, Scratch, Reversed };

// Stages FIRST to FIRST + STAGES - 1 of the columns of 2^LOG2 values. After
// FIRST stages the values fall into 2^FIRST blocks of SPAN; in each, the
// values j, j + STEP, ..., 2^STAGES of them, meet only one another in these
// stages, whose group g of local stage t is group (block << t) + g of the
// transform, with its twiddle.
template <Lanes L, unsigned LOG2, unsigned FIRST, unsigned STAGES, Side FROM, Side TO>
[[gnu::always_inline]] inline void column_pass(const ValueOf<L>* from, ValueOf<L>* to, std::size_t stride,
                                               const PlanOf<L>& plan, const typename L::Factor& factor,
                                               const typename L::Factor& reciprocal, bool scaled) {
    constexpr unsigned COUNT = 1u << STAGES;
    constexpr std::size_t SPAN = std::size_t{1} << (LOG2 - FIRST), STEP = SPAN >> STAGES;
    for (std::size_t block = 0; block < (std::size_t{1} << FIRST); ++block) {
        typename L::Twiddle w[COUNT - 1];
        unrolled<STAGES>([&](auto t) {
            unrolled<(1u << t)>([&](auto g) {
                w[(1u << t) - 1 + g] = L::twiddle(plan.table[(block << t) + g], factor);
            });
        });
        for (std::size_t j = 0; j < STEP; ++j) {
            const std::size_t first = block * SPAN + j;
            typename L::Vec x[COUNT];
            unrolled<COUNT>([&](auto i) {
                const std::size_t p = first + i * STEP;
                if constexpr (FROM == Side::Grid) {
                    x[i] = L::load_first(from + p * stride);
                } else {
                    x[i] = L::load(from + p * L::WIDTH);
                }
            });
            unrolled<STAGES>([&](auto t) {
                constexpr unsigned half = COUNT >> (t + 1);
                unrolled<(1u << t)>([&](auto g) {
                    unrolled<half>([&](auto k) {
                        L::butterfly(x[2 * g * half + k], x[(2 * g + 1) * half + k], w[(1u << t) - 1 + g]);
                    });
                });
            });
            unrolled<COUNT>([&](auto i) {
                const std::size_t p = first + i * STEP;
                if constexpr (TO == Side::Scratch) {
                    L::store(to + p * L::WIDTH, x[i]);
                } else {
                    L::store_last(to + transform_bits::reverse_bits(p, LOG2) * stride,
                                  scaled ? L::times(x[i], reciprocal) : x[i]);
                }
            });
        }
    }
}

// The passes of columns of 2^LOG2 values: as few as take COLUMN_PASS_LOG2
// stages at most, the stages shared among them as evenly as they go.
template <unsigned LOG2>
constexpr unsigned COLUMN_PASSES = (LOG2 + COLUMN_PASS_LOG2 - 1) / COLUMN_PASS_LOG2;
template <unsigned LOG2>
constexpr unsigned stages_of_pass(unsigned pass) { return (LOG2 + pass) / COLUMN_PASSES<LOG2>; }
template <unsigned LOG2>
constexpr unsigned stages_before(unsigned pass) {
    unsigned stages = 0;
    for (unsigned k = 0; k < pass; ++k) stages += stages_of_pass<LOG2>(k);
    return stages;
}

// The transforms of the WIDTH columns of 2^LOG2 values at data + c, value i
// of column c at data + i * stride + c, in place, the sine of every twiddle
// times sine_factor, and every value times `reciprocal` where it is not 0;
// with a scratch of 2^LOG2 * WIDTH values where they take more than one
// pass.
template <Lanes L, unsigned LOG2>
void columns(const PlanOf<L>& plan, ValueOf<L>* data, std::size_t stride, ValueOf<L>* scratch, RealOf<L> sine_factor,
             RealOf<L> reciprocal) {
    const auto factor = L::factor(sine_factor), scale = L::factor(reciprocal);
    const bool scaled = reciprocal != 0;
    constexpr unsigned PASSES = COLUMN_PASSES<LOG2>;
    unrolled<PASSES>([&](auto pass) {
        constexpr Side FROM = pass == 0 ? Side::Grid : Side::Scratch;
        constexpr Side TO = pass + 1 == PASSES ? Side::Reversed : Side::Scratch;
        column_pass<L, LOG2, stages_before<LOG2>(pass), stages_of_pass<LOG2>(pass), FROM, TO>(
            pass == 0 ? data : scratch, TO == Side::Reversed ? data : scratch, stride, plan, factor, scale, scaled);
    });
}

}  // namespace
