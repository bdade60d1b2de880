// The whole transform with a kernel of the caller's choice: what
// `fft_with_plan` runs with the fastest kernel, and the tests with each.
#pragma once

#include "transform/fft.h"
#include "transform/registry.h"

namespace transform_kernels {

// The transform of `fft_with_plan`, with `kernel` for its unscaled part.
int fft_with(const Kernel& kernel, const FftPlan& plan, Complex* data, int direction);

}  // namespace transform_kernels
