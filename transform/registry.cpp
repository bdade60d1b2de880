// SPDX-License-Identifier: MIT
// The list of the engine's kernels and the choice of the fastest.
#include "transform/registry.h"

#include <atomic>
#include <thread>

#ifdef FFTDEMO_KERNEL_AVX
#include <cpuid.h>
#endif

namespace transform_kernels {

namespace {

#ifdef FFTDEMO_KERNEL_AVX
// Whether the processor has AVX and the system saves the AVX registers: one
// cpuid and one xgetbv, asked when the first transform runs. (libgcc's
// __builtin_cpu_supports would bring in a start-up constructor that runs a
// dozen cpuid at every start of every program, each a trap to the hypervisor
// on a virtual machine.)
bool has_avx() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    __cpuid(1, eax, ebx, ecx, edx);
    if ((ecx & bit_AVX) == 0 || (ecx & bit_OSXSAVE) == 0) return false;
    unsigned saved_low = 0, saved_high = 0;
    __asm__("xgetbv" : "=a"(saved_low), "=d"(saved_high) : "c"(0));
    // Bits 1 and 2 of XCR0: the SSE and AVX halves of the registers.
    return (saved_low & 0x6u) == 0x6u;
}
#endif

bool always() { return true; }

// Fastest last.
const Kernel KERNELS[] = {
    {"portable", always, &PORTABLE_TRANSFORMS},
#ifdef FFTDEMO_KERNEL_SSE2
    {"sse2", always, &SSE2_TRANSFORMS},
#endif
#ifdef FFTDEMO_KERNEL_AVX
    {"avx", has_avx, &AVX_TRANSFORMS},
#endif
};

// How many times the processor was asked.
std::atomic<unsigned> choices{0};

}  // namespace

const Kernel* all_kernels(std::size_t* count) {
    *count = sizeof KERNELS / sizeof KERNELS[0];
    return KERNELS;
}

unsigned kernel_choices() { return choices.load(std::memory_order_relaxed); }

const Kernel& choose_fastest_kernel() {
    // The first thread here asks the processor; any other waits for its answer.
    static std::atomic<bool> choosing{false};
    if (!choosing.exchange(true, std::memory_order_acq_rel)) {
        choices.fetch_add(1, std::memory_order_relaxed);
        const Kernel* fastest = &KERNELS[0];
        for (const Kernel& kernel : KERNELS) {
            if (kernel.available()) fastest = &kernel;
        }
        fastest_chosen.store(fastest, std::memory_order_release);
        return *fastest;
    }
    const Kernel* chosen = nullptr;
    while ((chosen = fastest_chosen.load(std::memory_order_acquire)) == nullptr) std::this_thread::yield();
    return *chosen;
}

}  // namespace transform_kernels
