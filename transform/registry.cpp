// SPDX-License-Identifier: MIT
// The list of the engine's kernels, as the build wrote it (kernel_list.h,
// one line for each kernel that fftdemo_add_kernel built, in its order),
// and the choice among them.
#include "transform/registry.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace transform_kernels {

#define FFTDEMO_KERNEL(name) extern const Kernel name;
#include "kernel_list.h"
#undef FFTDEMO_KERNEL

namespace {

const Kernel* const KERNELS[] = {
#define FFTDEMO_KERNEL(name) &name,
#include "kernel_list.h"
#undef FFTDEMO_KERNEL
};

std::atomic<unsigned> choices{0};
std::atomic<const Kernel*> chosen{nullptr};

const Kernel* named_in_the_environment() {
    const char* name = std::getenv("FFTDEMO_KERNEL");
    if (name == nullptr) return nullptr;
    for (const Kernel* kernel : KERNELS) {
        if (std::strcmp(kernel->name, name) == 0 && kernel->runs_here()) return kernel;
    }
    return nullptr;
}

const Kernel& choose() {
    // The first thread here makes the choice; any other waits for it.
    static std::atomic<bool> choosing{false};
    if (!choosing.exchange(true, std::memory_order_acq_rel)) {
        choices.fetch_add(1, std::memory_order_relaxed);
        const Kernel* named = named_in_the_environment();
        const Kernel* kernel = named != nullptr ? named : &default_kernel();
        chosen.store(kernel, std::memory_order_release);
        return *kernel;
    }
    const Kernel* kernel = nullptr;
    while ((kernel = chosen.load(std::memory_order_acquire)) == nullptr) std::this_thread::yield();
    return *kernel;
}

}  // namespace

std::span<const Kernel* const> all_kernels() { return KERNELS; }

const Kernel& default_kernel(const transform_processor::Answers& answers) {
    const Kernel* preferred = KERNELS[0];
    for (const Kernel* kernel : KERNELS) {
        if (kernel->runs_on(answers) && kernel->preferred_on(answers)) preferred = kernel;
    }
    return *preferred;
}

const Kernel& default_kernel() { return default_kernel(transform_processor::this_processor()); }

// The choice is published with a release store and read with an acquire
// load. What it publishes is a pointer to constant data, initialised before
// the program starts, so a relaxed pair would give the same results on every
// processor; acquire and release say to the reader what the pointer hands
// over.
const Kernel& chosen_kernel() {
    const Kernel* kernel = chosen.load(std::memory_order_acquire);
    return kernel != nullptr ? *kernel : choose();
}

const char* runnable_kernel_names() {
    static const std::string names = [] {
        const Kernel& first = default_kernel();
        std::string list = first.name;
        for (std::size_t i = std::size(KERNELS); i-- > 0;) {
            if (KERNELS[i] != &first && KERNELS[i]->runs_here()) list += std::string(",") + KERNELS[i]->name;
        }
        return list;
    }();
    return names.c_str();
}

unsigned kernel_choices() { return choices.load(std::memory_order_relaxed); }

}  // namespace transform_kernels
