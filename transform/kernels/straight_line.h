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
#include "transform/fft.h"
#include "transform/kernels/lanes.h"
#include "transform/kernels/last_pass.h"
#include "transform/quartet_layout.h"

namespace {

// f(0), f(1), ... f(COUNT - 1), each index a compile-time constant.
template <unsigned COUNT, class F>
inline void unrolled(F&& f) {
    [&]<unsigned... I>(std::integer_sequence<unsigned, I...>) {
        (f(std::integral_constant<unsigned, I>{}), ...);
    }(std::make_integer_sequence<unsigned, COUNT>{});
}

// The transform of the 2^LOG2 values at data: the stages and the reordering,
// unscaled. With lanes wider than one value, LOG2 is at least 4.
template <Lanes L, unsigned LOG2>
void straight_line(Complex* data, unsigned /*log2_size*/, const Complex* twiddles,
                   double sine_factor) {
    constexpr unsigned N = 1u << LOG2;
    constexpr unsigned WIDTH = L::WIDTH;
    const auto factor = L::factor(sine_factor);
    typename L::Vec x[N / WIDTH];
    unrolled<N / WIDTH>([&](auto i) { x[i] = L::load_first(data + i * WIDTH); });

    // Stage s has 2^s groups of twice `half` values; register i holds values
    // i * WIDTH and on. Wider lanes leave the last two stages to the quartets.
    constexpr unsigned LAST_HALF = WIDTH == 1 ? 1 : 4;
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
        // The last two stages, the four groups of one middle at a time.
        constexpr unsigned middles = N / 16;
        constexpr unsigned parts = QUARTET_PARTS<L>;
        const auto* quartet_twiddles = transform_layout::quartet_twiddles(twiddles, LOG2);
        unrolled<middles>([&](auto m) {
            typename L::Vec quartets[4][parts];
            unrolled<4>([&](auto h) {
                unrolled<parts>([&](auto p) { quartets[h][p] = x[(h * middles + m) * parts + p]; });
            });
            typename L::Vec rows[4][parts];
            L::last_two_stages(quartets, quartet_twiddles[m], factor, rows);
            constexpr unsigned target = transform_bits::reverse_bits(m, LOG2 - 4);
            store_quartet_rows<L>(data + 4 * target, N / 4, rows);
        });
    }
}

}  // namespace
