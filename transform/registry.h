// SPDX-License-Identifier: MIT
// The registry of the engine's kernels: every kernel built into it, and the
// choice of the one that plans use. Every kernel gives the same bits, so the
// choice changes speed only; the tests run each kernel that this processor
// runs.
#pragma once

#include <cstddef>
#include <span>

#include "transform/kernels/kernel.h"

namespace transform_kernels {

// Every kernel built into the engine, in the order of preference: the
// portable one first, the one taken by default last.
std::span<const Kernel* const> all_kernels();

// The kernel that plans use, chosen when the first plan is made and then
// kept: the kernel named by the environment variable FFTDEMO_KERNEL where
// this processor runs it, otherwise the default. Threads that race to the
// choice wait for the one that makes it.
const Kernel& chosen_kernel();

// The kernel taken by default: the last of all_kernels() that this
// processor runs and prefers; or a processor of these answers.
const Kernel& default_kernel();
const Kernel& default_kernel(const transform_processor::Answers& answers);

// The kernels that this processor runs, comma-separated, the default first
// and then the others from the most preferred down.
const char* runnable_kernel_names();

// How many times this process has chosen a kernel: 1 once a plan has been
// made, whatever the threads that raced to it.
unsigned kernel_choices();

}  // namespace transform_kernels
