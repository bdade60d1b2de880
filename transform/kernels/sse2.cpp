// SPDX-License-Identifier: MIT
// The SSE2 kernel, for every x86-64 processor: two complex doubles at a
// time, or four floats, on the compiler's vector types of 128 bits.
#include "transform/kernels/kernel_of.h"
#include "transform/kernels/sse2_lanes.h"
#include "transform/kernels/vector_lanes.h"

namespace transform_kernels {
extern const Kernel SSE2_KERNEL;
constexpr Kernel SSE2_KERNEL = {"sse2", everywhere, everywhere, routines_of<Sse2Lanes>(),
                                routines_of<VectorLanes<float, 4>>()};
}  // namespace transform_kernels
