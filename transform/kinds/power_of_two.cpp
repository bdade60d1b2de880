// SPDX-License-Identifier: MIT
// The complex transform of a power of two, in the kernel's passes, shared
// among threads by the execute layer.
#include "transform/execute.h"
#include "transform/kinds/kind.h"

namespace transform_kinds {

namespace {

std::size_t complex_size(const fftdemo_plan& plan) { return plan.size; }

}  // namespace

const Kind POWER_OF_TWO = {transform_execute::run_many, nullptr, nullptr, complex_size};

}  // namespace transform_kinds
