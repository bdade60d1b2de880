// SPDX-License-Identifier: MIT
// The portable kernel: plain C++, one complex value at a time, of either
// precision, on every platform.
#include "transform/kernels/kernel_of.h"
#include "transform/kernels/scalar_lanes.h"

namespace transform_kernels {
extern const Kernel PORTABLE_KERNEL;
constexpr Kernel PORTABLE_KERNEL = {"portable", everywhere, everywhere, routines_of<ScalarLanes<double>>(),
                                    routines_of<ScalarLanes<float>>()};
}  // namespace transform_kernels
