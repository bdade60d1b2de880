// SPDX-License-Identifier: MIT
// The portable kernel's reordering, which ends its transforms in passes: the
// butterfly stages leave the values in bit-reversed order, and exchanging
// each element with the one at its bit-reversed index puts them back in
// natural order.
#pragma once

#include <cstddef>

#include "transform/ground.h"

namespace transform_kernels {

// Reorders the 2^log2_size values at data, log2_size from 0 to 30: part
// `part` of `parts` of the exchanges. The parts touch values of their own,
// so they may run at once, and together they are the whole.
// The values are of either precision.
template <class R>
void reorder(ComplexOf<R>* data, unsigned log2_size, std::size_t part = 0, std::size_t parts = 1);

}  // namespace transform_kernels
