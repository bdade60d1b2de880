// The engine's kernels: each runs the butterfly stages of a transform and its
// reordering with its own instructions, all with the same bits as results.
// The transform uses the fastest that this machine can run; the tests run
// each of them.
#pragma once

#include <atomic>
#include <cstddef>

#include "transform/fft.h"

namespace transform_kernels {

// The log2_size stages of the transform of the 2^log2_size values at data and
// the reordering: the unscaled result in natural order.
using StagesFunction = void (*)(Complex* data, unsigned log2_size, const Complex* twiddles,
                                double sine_factor);

// A kernel's stages for every size, by log2 size (kernel_sizes.h says which
// code runs which size).
constexpr unsigned LOG2_SIZES = 16;
struct SizeTable {
    StagesFunction of[LOG2_SIZES];
};

struct StagesKernel {
    const char* name;
    bool (*available)();  // whether this machine can run it
    const SizeTable* stages;
};

// Every kernel built into the engine, the portable one first.
const StagesKernel* all_kernels(std::size_t* count);

// The fastest kernel this machine can run, chosen on the first call and then
// kept. The choice is made once: threads that race to it wait for the one
// that makes it. Nothing else on the transform path is written.
const StagesKernel& choose_fastest_kernel();
inline std::atomic<const StagesKernel*> fastest_chosen{nullptr};
inline const StagesKernel& fastest_kernel() {
    const StagesKernel* kernel = fastest_chosen.load(std::memory_order_acquire);
    return kernel != nullptr ? *kernel : choose_fastest_kernel();
}

// The whole transform of `fft_with_plan`, with the given kernel for its stages.
int fft_with(const StagesKernel& kernel, const FftPlan& plan, Complex* data, int direction);

// Each defined in a source file of its own, built for its instructions.
extern const SizeTable PORTABLE_STAGES;
#ifdef FFTDEMO_SSE2_KERNEL
extern const SizeTable SSE2_STAGES;
#endif
#ifdef FFTDEMO_AVX_KERNEL
extern const SizeTable AVX_STAGES;
#endif

}  // namespace transform_kernels
