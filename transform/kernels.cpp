#include "transform/kernels.h"

namespace transform_kernels {

namespace {

#ifdef FFTDEMO_SSE2_VEX_KERNEL
bool has_avx() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}
#endif

const StagesKernel KERNELS[] = {
    {"portable", [] { return true; }, portable_stages},
#ifdef FFTDEMO_SSE2_KERNEL
    {"sse2", [] { return true; }, sse2_stages},
#endif
#ifdef FFTDEMO_SSE2_VEX_KERNEL
    {"sse2-vex", has_avx, sse2_vex_stages},
#endif
};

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
    static const StagesKernel& fastest = choose_fastest();
    return fastest;
}

}  // namespace transform_kernels
