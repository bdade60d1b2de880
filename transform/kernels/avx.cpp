// SPDX-License-Identifier: MIT
// The AVX kernel, four complex values at a time, compiled for AVX and called
// only where the processor has it. Nothing here has external linkage but the
// kernel, so that no AVX code stands in for an inline function of another
// source file.
#include "transform/kernels/avx_lanes.h"
#include "transform/kernels/kernel_of.h"
#include "transform/processor.h"

namespace transform_kernels {
extern const Kernel AVX_KERNEL;
constexpr Kernel AVX_KERNEL = kernel_of<AvxLanes, AvxAcross>("avx", transform_processor::has_avx, everywhere);
}  // namespace transform_kernels
