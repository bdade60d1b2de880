// SPDX-License-Identifier: MIT
// The twiddle table of one size, the one thing a plan holds: what both
// interfaces build, in a block of the caller's allocation.
#pragma once

#include <cstddef>

#include "transform/fft.h"

namespace transform_table {

// The largest transform, 2^30 points.
constexpr unsigned MAX_LOG2_SIZE = 30;

// The bytes of the block that holds the table of 2^log2_size points: its
// N/2 entries, and after them the copies that the last two stages read in
// lane order (quartet_layout.h). A one-point table has no entry, but its
// block holds one, so that no allocation is of zero bytes. 0 where the count
// does not fit a size_t (2^30 points on a 32-bit system).
std::size_t table_bytes(unsigned log2_size);

// Fills that block: entry g holds the cosine and sine of 2*pi*r/N, where r is
// g with its lowest log2_size - 1 bits reversed, each computed as
// (r * 2*pi) / N; then the copies.
void fill_table(Complex* block, unsigned log2_size);

}  // namespace transform_table
