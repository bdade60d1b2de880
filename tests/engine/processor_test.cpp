// SPDX-License-Identifier: MIT
// The questions to the processor, and the kernel taken by default, for a
// table of processors as cpuid and xgetbv answer: no AVX-512 default without
// VL, none on Zen 4, none where the operating system does not save
// AVX-512's registers, and xgetbv asked only where cpuid says OSXSAVE.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kernel_plans.h"
#include "transform/processor.h"

namespace {

using transform_processor::Leaf;

constexpr std::uint32_t OSXSAVE = 1u << 27, AVX = 1u << 28;
constexpr std::uint32_t AVX512F = 1u << 16, AVX512VL = 1u << 31;
// Leaf 1's EAX: family 6 (Intel's), or AMD's 19h (Zen 3 and 4) and 1Ah
// (Zen 5), as a base of 0xF and an extended family.
constexpr std::uint32_t INTEL_FAMILY_6 = 0x000506f0u;
constexpr std::uint32_t AMD_FAMILY_19H = 0x00a00f00u;
constexpr std::uint32_t AMD_FAMILY_1AH = 0x00b00f00u;

struct Processor final : transform_processor::Answers {
    const char* name;
    bool amd;
    std::uint32_t family;      // leaf 1's EAX
    std::uint32_t leaf1_ecx;
    std::uint32_t max_leaf;
    std::uint32_t leaf7_ebx;
    std::uint64_t saved;       // XCR0
    mutable bool xcr0_asked = false;

    Processor(const char* name_, bool amd_, std::uint32_t family_, std::uint32_t ecx, std::uint32_t max,
              std::uint32_t ebx, std::uint64_t saved_)
        : name(name_), amd(amd_), family(family_), leaf1_ecx(ecx), max_leaf(max), leaf7_ebx(ebx), saved(saved_) {}

    Leaf cpuid(std::uint32_t leaf) const override {
        Leaf answer;
        if (leaf == 0) {
            answer.eax = max_leaf;
            // "AuthenticAMD" or "GenuineIntel", as ebx, edx, ecx.
            answer.ebx = amd ? 0x68747541u : 0x756e6547u;
            answer.edx = amd ? 0x69746e65u : 0x49656e69u;
            answer.ecx = amd ? 0x444d4163u : 0x6c65746eu;
        } else if (leaf == 1) {
            answer.eax = family;
            answer.ecx = leaf1_ecx;
        } else if (leaf == 7 && max_leaf >= 7) {
            answer.ebx = leaf7_ebx;
        }
        return answer;
    }
    std::uint64_t xcr0() const override {
        xcr0_asked = true;
        return saved;
    }
};

struct Expected {
    bool avx, avx512, full_rate;
    const char* default_kernel;
};

TEST(Processors, GiveTheirQuestionsAndDefaultKernelsAnswers) {
    const struct {
        Processor processor;
        Expected expected;
    } cases[] = {
        {{"Skylake-X", false, INTEL_FAMILY_6, OSXSAVE | AVX, 0x16, AVX512F | AVX512VL, 0xe7}, {true, true, true, "avx512"}},
        {{"Zen 4", true, AMD_FAMILY_19H, OSXSAVE | AVX, 0x10, AVX512F | AVX512VL, 0xe7}, {true, true, false, "avx"}},
        {{"Zen 5", true, AMD_FAMILY_1AH, OSXSAVE | AVX, 0x10, AVX512F | AVX512VL, 0x2e7}, {true, true, true, "avx512"}},
        {{"Zen 3", true, AMD_FAMILY_19H, OSXSAVE | AVX, 0x10, 0, 0x207}, {true, false, false, "avx"}},
        // AVX-512F without VL (Knights Landing): the AVX kernel.
        {{"Knights Landing", false, INTEL_FAMILY_6, OSXSAVE | AVX, 0xd, AVX512F, 0xe7}, {true, false, true, "avx"}},
        // An operating system that saves AVX's registers but not AVX-512's.
        {{"no AVX-512 state", false, INTEL_FAMILY_6, OSXSAVE | AVX, 0x16, AVX512F | AVX512VL, 0x7}, {true, false, true, "avx"}},
        // One that saves neither: SSE2.
        {{"no AVX state", false, INTEL_FAMILY_6, OSXSAVE | AVX, 0x16, AVX512F | AVX512VL, 0x3}, {false, false, true, "sse2"}},
        // A processor with AVX but without OSXSAVE, where xgetbv faults.
        {{"no OSXSAVE", false, INTEL_FAMILY_6, AVX, 0x16, AVX512F | AVX512VL, 0xe7}, {false, false, true, "sse2"}},
        // Leaf 7 beyond the processor's last: no AVX-512, whatever it would say.
        {{"before leaf 7", false, INTEL_FAMILY_6, OSXSAVE | AVX, 0x6, AVX512F | AVX512VL, 0xe7}, {true, false, true, "avx"}},
    };
    for (const auto& [processor, expected] : cases) {
        EXPECT_EQ(transform_processor::has_avx(processor), expected.avx) << processor.name;
        EXPECT_EQ(transform_processor::has_avx512(processor), expected.avx512) << processor.name;
        EXPECT_EQ(transform_processor::runs_512_bits_at_full_rate(processor), expected.full_rate) << processor.name;
        const bool osxsave = (processor.leaf1_ecx & OSXSAVE) != 0;
        EXPECT_TRUE(osxsave || !processor.xcr0_asked) << processor.name << ": xgetbv without OSXSAVE";
        // The default of this build's kernels, where it has the one expected.
        if (kernel_named(expected.default_kernel) != nullptr && kernel_named("avx512") != nullptr) {
            EXPECT_EQ(std::string(transform_kernels::default_kernel(processor).name), expected.default_kernel)
                << processor.name;
            EXPECT_TRUE(osxsave || !processor.xcr0_asked) << processor.name << ": xgetbv without OSXSAVE";
        }
    }
}

}  // namespace
