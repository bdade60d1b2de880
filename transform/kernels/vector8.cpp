// SPDX-License-Identifier: MIT
// The 8-wide kernel on the compiler's vector types, built with no
// instruction-set option: it runs wherever the compiler has vector types,
// so that every machine tests eight lanes of doubles, and sixteen of floats,
// but it is never the default.
#include "transform/kernels/kernel_of.h"
#include "transform/kernels/vector_across.h"
#include "transform/kernels/vector_lanes.h"

namespace {
bool never(const transform_processor::Answers&) { return false; }
}  // namespace

namespace transform_kernels {
extern const Kernel VECTOR8_KERNEL;
// Four lanes of the same vector types run the sizes up to 64 points. It
// runs the mixed-radix stages of the radices to 7 one a pass in the
// caller's layout, and the larger ones one value at a time, which the
// compiler builds of its narrower vectors in a small part of the time of
// all of their forms.
constexpr Kernel VECTOR8_KERNEL = {"vector8", everywhere, never,
                                   routines_of<VectorLanes<double, 8>, VectorAcross<double, 8>, VectorLanes<double, 4>,
                                               Passes::Plain>(),
                                   routines_of<VectorLanes<float, 16>, VectorAcross<float, 16>, VectorLanes<float, 8>,
                                               Passes::Plain,
                                               VectorLanes<float, 4>>()};
}  // namespace transform_kernels
