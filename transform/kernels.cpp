/*
 * Lists the kernels built into the engine and picks the one that transforms run with. The choice
 * walks the table once, asking each kernel whether this machine can run it, and is then kept in an
 * atomic pointer.
 */
#include "transform/kernels.h"

#include <atomic>

namespace transform_kernels {

namespace {

#ifdef FFTDEMO_SSE2_VEX_KERNEL
bool has_avx() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}
#endif

// Order matters: a later entry is preferred over an earlier one, so a new kernel goes after those
// it outruns.
const StagesKernel KERNELS[] = {
    {"portable", [] { return true; }, portable_stages},
#ifdef FFTDEMO_SSE2_KERNEL
    {"sse2", [] { return true; }, sse2_stages},
#endif
#ifdef FFTDEMO_SSE2_VEX_KERNEL
    {"sse2-vex", has_avx, sse2_vex_stages},
#endif
};

// The last available entry wins: without AVX, "sse2-vex" is passed over and "sse2" stays.
const StagesKernel& choose_fastest() {
    const StagesKernel* fastest = &KERNELS[0];
    for (const StagesKernel& kernel : KERNELS) {
        if (kernel.available()) fastest = &kernel;
    }
    return *fastest;
}

}  // namespace

const StagesKernel* all_kernels(std::size_t* count) {
    *count = sizeof KERNELS / sizeof KERNELS[0];
    return KERNELS;
}

const StagesKernel& fastest_kernel() {
    // Chosen on the first call. Threads that race to it choose the same.
    static std::atomic<const StagesKernel*> fastest{nullptr};
    // Relaxed order suffices, as the pointer leads only to constant entries.
    const StagesKernel* kernel = fastest.load(std::memory_order_relaxed);
    if (kernel == nullptr) {
        kernel = &choose_fastest();
        fastest.store(kernel, std::memory_order_relaxed);
    }
    return *kernel;
}

}  // namespace transform_kernels
