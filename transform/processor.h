// SPDX-License-Identifier: MIT
// What the processor runs, from its answers to cpuid and xgetbv, asked of it
// directly when the first plan is made. (libgcc's __builtin_cpu_supports
// would bring in a start-up constructor that runs a dozen cpuid at every
// start of every program, each a trap to the hypervisor on a virtual
// machine.) Built without any instruction-set option, so that it runs on
// every processor the engine builds for; every question is false off x86-64.
//
// Each question is a function of the answers, so that the tests can ask it
// of a table of processors: an AVX-512 kernel by default only with VL too,
// and not on AMD's Zen 4; xgetbv, which faults without it, only where cpuid
// says OSXSAVE.
#pragma once

#include <cstdint>

namespace transform_processor {

// One leaf of cpuid (subleaf 0), and XCR0, the register states that the
// operating system saves, which xgetbv reads: the processor's answers, or
// the tests'.
struct Leaf {
    std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

class Answers {
public:
    // Asked only for leaves up to the last, leaf 0's eax.
    virtual Leaf cpuid(std::uint32_t leaf) const = 0;
    // Asked only where cpuid's leaf 1 says OSXSAVE.
    virtual std::uint64_t xcr0() const = 0;

protected:
    ~Answers() = default;
};

// This processor's answers: all zeros off x86-64.
const Answers& this_processor();

// AVX, with its registers saved by the operating system.
bool has_avx(const Answers& answers);

// AVX-512F and AVX-512VL (which gives 256-bit operations the upper sixteen
// registers too), with all of AVX-512's registers (the mask registers and
// the upper halves and upper sixteen of the vector registers) saved by the
// operating system.
bool has_avx512(const Answers& answers);

// Whether the processor runs 512-bit operations at the rate of 256-bit
// ones, or better: not on AMD's family 19h (Zen 4), whose cores split each
// into two 256-bit halves, so that the AVX kernel is as fast there with
// fewer shuffles.
bool runs_512_bits_at_full_rate(const Answers& answers);

}  // namespace transform_processor
