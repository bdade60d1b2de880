// SPDX-License-Identifier: MIT
// The twiddle table of one size: what every plan holds first, and what the
// 16-bit interface hands its caller.
#pragma once

#include <cstddef>

#include "transform/ground.h"

namespace transform_table {

// The entries of the table of 2^log2_size points: N/2, and one for one
// point, so that no block is of zero bytes.
constexpr std::size_t entry_count(unsigned log2_size) {
    return log2_size == 0 ? 1 : (std::size_t{1} << log2_size) / 2;
}

// The cosine and sine of 2*pi*r/N, N = 2^log2_size, the angle computed as
// (r * 2*pi) / N in doubles, each correctly rounded: every twiddle of the
// engine is one of these, and entry r of N points is entry 2r of 2N.
Complex twiddle(std::size_t r, unsigned log2_size);

// Fills the table: entry g holds twiddle(r), where r is g with its lowest
// log2_size - 1 bits reversed.
void fill_table(Complex* table, unsigned log2_size);

}  // namespace transform_table
