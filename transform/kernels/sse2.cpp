// SPDX-License-Identifier: MIT
// The SSE2 kernel, two complex values at a time, for every x86-64 processor.
#include "transform/kernels/size_rule.h"
#include "transform/kernels/sse2_lanes.h"

constexpr transform_kernels::TransformsBySize transform_kernels::SSE2_TRANSFORMS =
    transforms_by_size<Sse2Lanes>();
