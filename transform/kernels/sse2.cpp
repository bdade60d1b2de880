// SPDX-License-Identifier: MIT
// The SSE2 kernel, two complex values at a time, for every x86-64 processor.
#include "transform/kernels/kernel_of.h"
#include "transform/kernels/sse2_lanes.h"

namespace transform_kernels {
extern const Kernel SSE2_KERNEL;
constexpr Kernel SSE2_KERNEL = kernel_of<Sse2Lanes>("sse2", everywhere, everywhere);
}  // namespace transform_kernels
