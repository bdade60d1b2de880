// SPDX-License-Identifier: MIT
// The AVX kernel, four complex doubles or eight floats at a time, compiled
// for AVX and called only where the processor has it. Nothing here has external linkage but the
// kernel, so that no AVX code stands in for an inline function of another
// source file.
#include "transform/kernels/avx_lanes.h"
#include "transform/kernels/kernel_of.h"
#include "transform/kernels/vector_lanes.h"
#include "transform/processor.h"

namespace transform_kernels {
extern const Kernel AVX_KERNEL;
// Its floats run on the compiler's vector types of 256 bits, and the sizes
// to 64 points on their 128-bit ones.
constexpr Kernel AVX_KERNEL = {"avx", transform_processor::has_avx, everywhere, routines_of<AvxLanes, AvxAcross>(),
                               routines_of<VectorLanes<float, 8>, NoAcross, VectorLanes<float, 4>>()};
}  // namespace transform_kernels
