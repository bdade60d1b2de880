// SPDX-License-Identifier: MIT
// The processor's answers: cpuid's feature bits, and xgetbv's list of the
// registers that the operating system saves; and what they say.
#include "transform/processor.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#define FFTDEMO_ASKS_CPUID 1
#endif

namespace transform_processor {

namespace {

// cpuid's bits: leaf 1's ECX, leaf 7's EBX.
constexpr std::uint32_t OSXSAVE = 1u << 27;
constexpr std::uint32_t AVX = 1u << 28;
constexpr std::uint32_t AVX512F = 1u << 16;
constexpr std::uint32_t AVX512VL = 1u << 31;

// XCR0's bits for the register states: SSE, AVX's upper halves, and
// AVX-512's mask registers, upper halves and upper sixteen registers.
constexpr std::uint64_t SAVES_AVX = 0x6u;
constexpr std::uint64_t SAVES_AVX512 = 0xe6u;

// Whether the operating system saves the states of `mask`: never where the
// processor has no xgetbv to say so.
bool saves(const Answers& answers, std::uint64_t mask) {
    if ((answers.cpuid(1).ecx & OSXSAVE) == 0) return false;
    return (answers.xcr0() & mask) == mask;
}

// This processor's answers, asked of it at each question (a few, when the
// first plan is made). It holds nothing, so that it is constant: a static
// with a constructor would take a guard at its first use, which on mingw
// allocates, and a program that cannot allocate must still choose.
class Processor final : public Answers {
public:
    Leaf cpuid(std::uint32_t leaf) const override {
        Leaf answer;
#ifdef FFTDEMO_ASKS_CPUID
        __cpuid_count(leaf, 0, answer.eax, answer.ebx, answer.ecx, answer.edx);
#else
        (void)leaf;
#endif
        return answer;
    }
    std::uint64_t xcr0() const override {
#ifdef FFTDEMO_ASKS_CPUID
        unsigned low = 0, high = 0;
        __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        return (std::uint64_t{high} << 32) | low;
#else
        return 0;
#endif
    }
};

// Constant, so that it is there before any code runs.
constexpr Processor PROCESSOR{};

}  // namespace

const Answers& this_processor() { return PROCESSOR; }

bool has_avx(const Answers& answers) { return (answers.cpuid(1).ecx & AVX) != 0 && saves(answers, SAVES_AVX); }

bool has_avx512(const Answers& answers) {
    if (answers.cpuid(0).eax < 7) return false;
    constexpr std::uint32_t WANTED = AVX512F | AVX512VL;
    return (answers.cpuid(7).ebx & WANTED) == WANTED && saves(answers, SAVES_AVX512);
}

bool runs_512_bits_at_full_rate(const Answers& answers) {
    const Leaf vendor = answers.cpuid(0);
    // "AuthenticAMD", as ebx, edx, ecx.
    const bool amd = vendor.ebx == 0x68747541u && vendor.edx == 0x69746e65u && vendor.ecx == 0x444d4163u;
    if (!amd) return true;
    const std::uint32_t eax = answers.cpuid(1).eax;
    const std::uint32_t base = (eax >> 8) & 0xfu;
    const std::uint32_t family = base == 0xfu ? base + ((eax >> 20) & 0xffu) : base;
    return family != 0x19u;
}

}  // namespace transform_processor
