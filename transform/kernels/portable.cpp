// SPDX-License-Identifier: MIT
// The portable kernel: plain C++, one complex value at a time, on every
// platform.
#include "transform/kernels/scalar_lanes.h"
#include "transform/kernels/size_rule.h"

constexpr transform_kernels::TransformsBySize transform_kernels::PORTABLE_TRANSFORMS =
    transforms_by_size<ScalarLanes>();
