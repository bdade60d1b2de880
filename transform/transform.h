// SPDX-License-Identifier: MIT
// The whole transform with a kernel of the caller's choice: what both
// interfaces run with the fastest kernel, and the tests with each.
#pragma once

#include <cstddef>

#include "transform/fft.h"
#include "transform/registry.h"

namespace transform_kernels {

// The transform of the 2^log2_size values at data with the table `table`
// (log2_size from 0 to 30): `kernel`'s unscaled transform with the sine of
// every twiddle multiplied by `direction`, then, for FFT_INVERSE, the
// division by N.
void transform_with(const Kernel& kernel, unsigned log2_size, const Complex* table, Complex* data,
                    int direction);

// The transforms of `count` arrays of 2^log2_size values, the k-th at
// data + k * distance (distance at least the size, and count * distance
// within a size_t), each with the bits of transform_with alone, on up to
// `threads` threads (0: one per processor the process may run on). With
// threads of 1 it starts no thread.
void transform_many_with(const Kernel& kernel, unsigned log2_size, const Complex* table, Complex* data,
                         std::size_t count, std::size_t distance, int direction, unsigned threads);

// The transform of `fft_with_plan`, with `kernel`.
int fft_with(const Kernel& kernel, const FftPlan& plan, Complex* data, int direction);

}  // namespace transform_kernels
