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
    template <class R>
    void operator()(transform_plan::Plan<R>* plan) const { transform_plan::destroy(plan); }
};
// An engine's plan of precision R, double by default.
template <class R = double>
using KernelPlanOf = std::unique_ptr<transform_plan::Plan<R>, KernelPlanDeleter>;
using KernelPlan = KernelPlanOf<double>;

// The plan of 2^log2_size points with `kernel`; null where its memory cannot
// be had.
template <class R = double>
KernelPlanOf<R> kernel_plan(const Kernel& kernel, unsigned log2_size) {
    return KernelPlanOf<R>(transform_plan::create<R>(kernel, std::size_t{1} << log2_size));
}
