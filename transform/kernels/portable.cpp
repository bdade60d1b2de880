// SPDX-License-Identifier: MIT
// The portable kernel: plain C++, one complex value at a time, on every
// platform.
#include "transform/kernels/kernel_of.h"
#include "transform/kernels/scalar_lanes.h"

namespace transform_kernels {
extern const Kernel PORTABLE_KERNEL;
constexpr Kernel PORTABLE_KERNEL = kernel_of<ScalarLanes>("portable", everywhere, everywhere);
}  // namespace transform_kernels
