// SPDX-License-Identifier: MIT
// The twiddle table of one size: what every plan holds first, and what the
// 16-bit interface hands its caller.
#pragma once

#include <cstddef>

#include "transform/ground.h"

namespace transform_table {

// The entries of the table of `size` points, a power of two: N/2, and one
// for one point, so that no block is of zero bytes.
constexpr std::size_t entry_count(std::size_t size) { return size == 1 ? 1 : size / 2; }

// The cosine and sine of 2*pi*r/N, N = `size` a power of two, the angle
// computed as (r * 2*pi) / N in doubles, each correctly rounded: every
// twiddle of the powers of two is one of these, and entry r of N points is
// entry 2r of 2N. As floats, the float nearest to the exact cosine and sine
// of the same double angle.
template <class R = double>
ComplexOf<R> twiddle(std::size_t r, std::size_t size);

// Fills the table: entry g holds twiddle(r), where r is g with its lowest
// log2 N - 1 bits reversed.
template <class R>
void fill_table(ComplexOf<R>* table, std::size_t size);

}  // namespace transform_table
