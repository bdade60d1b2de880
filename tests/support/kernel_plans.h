// SPDX-License-Identifier: MIT
// Every kernel that this processor runs, and plans of each kernel's own, so
// that the tests run every kernel whichever the library chose.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "transform/kinds/create.h"
#include "transform/plan.h"
#include "transform/registry.h"

using transform_kernels::Kernel;

inline std::vector<const Kernel*> runnable_kernels() {
    std::vector<const Kernel*> runnable;
    for (const Kernel* kernel : transform_kernels::all_kernels()) {
        if (kernel->runs_here()) runnable.push_back(kernel);
    }
    return runnable;
}

// The kernel of that name, or null where the engine is built without it.
inline const Kernel* kernel_named(const std::string& name) {
    for (const Kernel* kernel : transform_kernels::all_kernels()) {
        if (kernel->name == name) return kernel;
    }
    return nullptr;
}

struct KernelPlanDeleter {
    void operator()(fftdemo_plan* plan) const { transform_plan::destroy(plan); }
};
using KernelPlan = std::unique_ptr<fftdemo_plan, KernelPlanDeleter>;

// The plan of 2^log2_size points with `kernel`; null where its memory cannot
// be had.
inline KernelPlan kernel_plan(const Kernel& kernel, unsigned log2_size) {
    return KernelPlan(transform_plan::create(kernel, std::size_t{1} << log2_size));
}
