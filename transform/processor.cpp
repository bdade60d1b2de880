// SPDX-License-Identifier: MIT
// The processor's answers: cpuid's feature bits, and xgetbv's list of the
// registers that the operating system saves.
#include "transform/processor.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#define FFTDEMO_ASKS_CPUID 1
#endif

namespace transform_processor {

#ifdef FFTDEMO_ASKS_CPUID
namespace {

// XCR0's bits for the register states: SSE, AVX's upper halves, and
// AVX-512's mask registers, upper halves and upper sixteen registers.
constexpr unsigned SAVES_AVX = 0x6u;
constexpr unsigned SAVES_AVX512 = 0xe6u;

unsigned saved_states() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    __cpuid(1, eax, ebx, ecx, edx);
    if ((ecx & bit_OSXSAVE) == 0) return 0;
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return low;
}

}  // namespace

bool has_avx() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    __cpuid(1, eax, ebx, ecx, edx);
    return (ecx & bit_AVX) != 0 && (saved_states() & SAVES_AVX) == SAVES_AVX;
}

bool has_avx512() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid_max(0, nullptr) < 7) return false;
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    constexpr unsigned WANTED = bit_AVX512F | bit_AVX512VL;
    return (ebx & WANTED) == WANTED && (saved_states() & SAVES_AVX512) == SAVES_AVX512;
}

bool runs_512_bits_at_full_rate() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    __cpuid(0, eax, ebx, ecx, edx);
    // "AuthenticAMD", as ebx, edx, ecx.
    const bool amd = ebx == 0x68747541u && edx == 0x69746e65u && ecx == 0x444d4163u;
    if (!amd) return true;
    __cpuid(1, eax, ebx, ecx, edx);
    const unsigned base = (eax >> 8) & 0xfu;
    const unsigned family = base == 0xfu ? base + ((eax >> 20) & 0xffu) : base;
    return family != 0x19u;
}
#else
bool has_avx() { return false; }
bool has_avx512() { return false; }
bool runs_512_bits_at_full_rate() { return false; }
#endif

}  // namespace transform_processor
