// SPDX-License-Identifier: MIT
// The 8-wide kernel on the compiler's vector types, built with no
// instruction-set option: it runs wherever the compiler has vector types,
// so that every machine tests eight lanes, but it is never the default.
#include "transform/kernels/kernel_of.h"
#include "transform/kernels/vector_lanes.h"

namespace {
bool never(const transform_processor::Answers&) { return false; }
}  // namespace

namespace transform_kernels {
extern const Kernel VECTOR8_KERNEL;
// Four lanes of the same vector types run the sizes up to 64 points.
constexpr Kernel VECTOR8_KERNEL = kernel_of<VectorLanes<8>, NoAcross, VectorLanes<4>>("vector8", everywhere, never);
}  // namespace transform_kernels
