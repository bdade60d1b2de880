// SPDX-License-Identifier: MIT
// The AVX kernel, four complex values at a time, compiled for AVX and called
// only where the processor has it. Nothing here has external linkage but the
// table, so that no AVX code stands in for an inline function of another
// source file.
#include "transform/kernels/avx_lanes.h"
#include "transform/kernels/size_rule.h"

constexpr transform_kernels::TransformsBySize transform_kernels::AVX_TRANSFORMS =
    transforms_by_size<AvxLanes, AvxAcross>();
