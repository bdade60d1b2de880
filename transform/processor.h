// SPDX-License-Identifier: MIT
// What the processor runs, asked of it directly: one cpuid and one xgetbv
// for each question, when the first plan is made. (libgcc's
// __builtin_cpu_supports would bring in a start-up constructor that runs a
// dozen cpuid at every start of every program, each a trap to the hypervisor
// on a virtual machine.) Built without any instruction-set option, so that
// it runs on every processor the engine builds for; false on every question
// off x86-64.
#pragma once

namespace transform_processor {

// AVX, with its registers saved by the operating system.
bool has_avx();

// AVX-512F and AVX-512VL (which gives 256-bit operations the upper sixteen
// registers too), with all of AVX-512's registers (the mask registers and
// the upper halves and upper sixteen of the vector registers) saved by the
// operating system.
bool has_avx512();

// Whether the processor runs 512-bit operations at the rate of 256-bit
// ones, or better: not on AMD's family 19h (Zen 4), whose cores split each
// into two 256-bit halves, so that the AVX kernel is as fast there with
// fewer shuffles.
bool runs_512_bits_at_full_rate();

}  // namespace transform_processor
