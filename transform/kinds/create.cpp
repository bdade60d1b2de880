// SPDX-License-Identifier: MIT
// The kind that a size takes, and what every plan shares: its block of the
// heap, and its release with the plans it runs.
#include "transform/kinds/create.h"

#include <bit>
#include <cstdlib>
#include <new>

#include "transform/factors.h"
#include "transform/kind.h"

namespace transform_plan {

fftdemo_plan* allocate_plan(std::size_t bytes, std::size_t size, const transform_kinds::Kind& kind,
                            const transform_kernels::Kernel& kernel) {
    void* const memory = std::malloc(bytes);
    if (memory == nullptr) return nullptr;
    auto* const plan = new (memory) fftdemo_plan{};
    plan->size = size;
    plan->kind = &kind;
    plan->kernel = &kernel;
    plan->memory = memory;
    return plan;
}

bool is_fast_size(std::size_t size) {
    return size != 0 && (std::has_single_bit(size) || transform_factors::factors_of(size).count != 0);
}

fftdemo_plan* create(const transform_kernels::Kernel& kernel, std::size_t size) {
    if (size == 0 || size > MAX_SIZE) return nullptr;
    if (std::has_single_bit(size)) return create_power_of_two(kernel, size);
    if (transform_kinds::takes_rader(size)) return transform_kinds::create_rader(kernel, size);
    if (transform_factors::factors_of(size).count != 0) return transform_kinds::create_mixed_radix(kernel, size);
    return transform_kinds::create_bluestein(kernel, size);
}

void destroy(fftdemo_plan* plan) {
    if (plan == nullptr) return;
    destroy(const_cast<fftdemo_plan*>(plan->half));
    destroy(const_cast<fftdemo_plan*>(plan->whole));
    destroy(const_cast<fftdemo_plan*>(plan->pair_plan));
    destroy(const_cast<fftdemo_plan*>(plan->first_plan));
    destroy(const_cast<fftdemo_plan*>(plan->padded));
    for (const fftdemo_plan* axis : plan->axes) destroy(const_cast<fftdemo_plan*>(axis));
    std::free(plan->memory);
}

}  // namespace transform_plan
