// SPDX-License-Identifier: MIT
// What every kernel's source file defines: the unscaled transform of each
// size, run with that kernel's instructions. The registry lists them.
#pragma once

#include <cstddef>

#include "transform/fft.h"

namespace transform_kernels {

// The log2_size stages of the transform of the 2^log2_size values at data
// and the reordering: the unscaled result in natural order. The sine of
// every twiddle is multiplied by sine_factor.
using UnscaledTransform = void (*)(Complex* data, unsigned log2_size, const Complex* twiddles,
                                   double sine_factor);

// The unscaled transforms of `count` arrays of 2^log2_size values, the k-th
// at data + k * distance, each with the bits that UnscaledTransform gives it
// alone.
using UnscaledBatch = void (*)(Complex* data, std::size_t count, std::size_t distance, unsigned log2_size,
                               const Complex* twiddles, double sine_factor);

// The unscaled transform of one array, on up to `threads` threads, with the
// bits that UnscaledTransform gives it; for log2 sizes from
// PARALLEL_MIN_LOG2 up. Below, a transform fits the level-2 cache of one
// core, and waking other threads and sharing its passes cost more than they
// save: 2^15 points took 2.3 times as long on four threads as on one.
using UnscaledParallel = void (*)(Complex* data, unsigned log2_size, const Complex* twiddles,
                                  double sine_factor, unsigned threads);
constexpr unsigned PARALLEL_MIN_LOG2 = 18;

// On several threads, work is cut into this many parts for each thread (the
// parts of a pass, or the transforms of a batch), so that a thread that is
// slowed down holds the others up by a small part only.
constexpr std::size_t PARTS_PER_THREAD = 4;

// A kernel's unscaled transform for every size, by log2 size (size_rule.h
// says which code runs which size), its batches, and its transform on
// several threads.
constexpr unsigned LOG2_SIZES = 31;
struct TransformsBySize {
    UnscaledTransform of[LOG2_SIZES];
    UnscaledBatch batch_of[LOG2_SIZES];
    UnscaledParallel in_parallel;
};

// Each defined in the kernel's own source file, built for its instructions.
extern const TransformsBySize PORTABLE_TRANSFORMS;
#ifdef FFTDEMO_KERNEL_SSE2
extern const TransformsBySize SSE2_TRANSFORMS;
#endif
#ifdef FFTDEMO_KERNEL_AVX
extern const TransformsBySize AVX_TRANSFORMS;
#endif

}  // namespace transform_kernels
