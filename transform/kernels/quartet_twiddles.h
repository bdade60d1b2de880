// SPDX-License-Identifier: MIT
// The twiddles of the last two stages as the SSE2 and AVX lanes read them:
// those lanes' own bytes of a plan.
//
// The last stage but one has a group of four values at 4u for every u below
// N/4, with twiddle entry u; in the last stage values 0 and 1 of that group
// take entry 2u and values 2 and 3 entry 2u + 1. The last pass runs the four
// groups u_h = h*N/16 + m, h from 0 to 3, of one middle m together, one
// group a lane. For every m below N/16 the plan holds one QuartetTwiddles
// (last_pass.h says where): copies of the entries those four groups use,
// real and imaginary parts apart, in lane order.
// This header is included by each kernel's own source file only.
#pragma once

#include <cstddef>

#include "transform/ground.h"

namespace {

struct QuartetTwiddles {
    double re[4];       // entry u_h, for h from 0 to 3
    double im[4];
    double even_re[4];  // entry 2 u_h
    double even_im[4];
    double odd_re[4];   // entry 2 u_h + 1
    double odd_im[4];
};

// How many the plan of 2^log2_size points holds: one for every middle, none
// below 16 points.
constexpr std::size_t quartet_count(unsigned log2_size) {
    return log2_size < 4 ? 0 : std::size_t{1} << (log2_size - 4);
}

// Fills the one of middle m from the table's entries.
inline void fill_quartet_twiddles(const Complex* table, unsigned log2_size, std::size_t m, QuartetTwiddles& quartet) {
    const std::size_t count = quartet_count(log2_size);
    for (std::size_t h = 0; h < 4; ++h) {
        const std::size_t u = h * count + m;
        quartet.re[h] = table[u].re;
        quartet.im[h] = table[u].im;
        quartet.even_re[h] = table[2 * u].re;
        quartet.even_im[h] = table[2 * u].im;
        quartet.odd_re[h] = table[2 * u + 1].re;
        quartet.odd_im[h] = table[2 * u + 1].im;
    }
}

}  // namespace
