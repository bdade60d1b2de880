// SPDX-License-Identifier: MIT
// The inverse's scaling for sizes that are not powers of two: each part of
// each value divided by N, one correctly rounded division, rather than
// multiplied by the double nearest 1/N, which is not 1/N and would add a
// second rounding. (For powers of two the two are the same: 1/N is exact.)
// The kernel divides, in its own vectors. A float divides by the float
// nearest N, which is N itself up to 2^24.
#pragma once

#include <cstddef>

#include "transform/ground.h"
#include "transform/kernels/kernel.h"
#include "transform/plan.h"

namespace transform_kinds {

template <class R>
inline void divide_by_size(const transform_plan::Plan<R>& plan, ComplexOf<R>* data) {
    plan.routines().divide(data, plan.size, static_cast<R>(plan.size));
}

}  // namespace transform_kinds
