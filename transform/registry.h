// SPDX-License-Identifier: MIT
// The registry of the engine's kernels. Each kernel runs the unscaled
// transform of every size with its own instructions, all with the same bits
// as results; the transform uses the fastest that this machine can run, and
// the tests run each of them.
#pragma once

#include <atomic>
#include <cstddef>

#include "transform/kernels/kernel.h"

namespace transform_kernels {

struct Kernel {
    const char* name;
    bool (*available)();  // whether this machine can run it
    const TransformsBySize* transforms;
};

// Every kernel built into the engine, the portable one first.
const Kernel* all_kernels(std::size_t* count);

// The fastest kernel this machine can run, chosen on the first call and then
// kept. The choice is made once: threads that race to it wait for the one
// that makes it. Nothing else on the transform path is written.
const Kernel& choose_fastest_kernel();
// The choice is published with a release store and read with an acquire
// load. What it publishes is a pointer to constant data, initialised before
// the program starts, so a relaxed pair would give the same results on every
// processor, and no test could tell them apart; acquire and release say to
// the reader what the pointer hands over.
inline std::atomic<const Kernel*> fastest_chosen{nullptr};
inline const Kernel& fastest_kernel() {
    const Kernel* kernel = fastest_chosen.load(std::memory_order_acquire);
    return kernel != nullptr ? *kernel : choose_fastest_kernel();
}

// How many times this process has asked the processor which kernels it can
// run: 1 once a transform has run, whatever the threads that raced to it.
unsigned kernel_choices();

}  // namespace transform_kernels
