// SPDX-License-Identifier: MIT
// The inverse's scaling for sizes that are not powers of two: each part of
// each value divided by N, one correctly rounded division, rather than
// multiplied by the double nearest 1/N, which is not 1/N and would add a
// second rounding. (For powers of two the two are the same: 1/N is exact.)
#pragma once

#include <cstddef>

#include "transform/ground.h"

namespace transform_kinds {

inline void divide_by_size(std::size_t size, Complex* data) {
    const auto n = static_cast<double>(size);
    for (std::size_t i = 0; i < size; ++i) data[i] = {data[i].re / n, data[i].im / n};
}

}  // namespace transform_kinds
