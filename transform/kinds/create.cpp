// SPDX-License-Identifier: MIT
// The kind that a size takes, and what every plan shares: its block of the
// heap, and its release with the plans it runs.
#include "transform/kinds/create.h"

#include <bit>
#include <cstdlib>
#include <new>

#include "fftdemo_delegate.h"
#include "transform/factors.h"
#include "transform/kind.h"

namespace transform_plan {

// Chooses the kind of plan that a size gets, and manages the memory that plans live in. A plan
// sits at the start of its own heap block, with its tables behind it where it has them, so one
// free releases both. Creation tries the special sizes before the general case; release goes down
// through the plans that a plan runs before it frees the plan's own block.
template <class R>
Plan<R>* allocate_plan(std::size_t bytes, std::size_t size, const transform_kinds::Kind<R>& kind,
                       const transform_kernels::Kernel& kernel) {
    void* const memory = std::malloc(bytes);
    if (memory == nullptr) return nullptr;
    auto* const plan = new (memory) Plan<R>{};
    plan->precision = PRECISION<R>;
    plan->size = size;
    plan->kind = &kind;
    plan->kernel = &kernel;
    plan->memory = memory;
    return plan;
}

// A true answer does not promise a plan, since neither MAX_SIZE nor memory is checked here.
bool is_fast_size(std::size_t size) {
    return size != 0 && (std::has_single_bit(size) || transform_factors::factors_of(size).count != 0);
}

template <class R>
Plan<R>* create(const transform_kernels::Kernel& kernel, std::size_t size) {
    if (size == 0 || size > MAX_SIZE) return nullptr;
    if (std::has_single_bit(size)) return create_power_of_two<R>(kernel, size);
    // Asked before the factors, so a size that both tests accept goes to Rader.
    if (transform_kinds::takes_rader(size)) return transform_kinds::create_rader<R>(kernel, size);
    if (transform_factors::factors_of(size).count != 0) return transform_kinds::create_mixed_radix<R>(kernel, size);
    // This calls create again for a power of two of at least 2 * size - 1, which the single-bit
    // test takes, so the nesting ends there.
    return transform_kinds::create_bluestein<R>(kernel, size);
}

template <class R>
void destroy(Plan<R>* plan) {
    // Ends the recursion too: links that a plan leaves null need no test below.
    if (plan == nullptr) return;
    destroy(const_cast<Plan<R>*>(plan->half));
    destroy(const_cast<Plan<R>*>(plan->whole));
    destroy(const_cast<Plan<R>*>(plan->pair_plan));
    destroy(const_cast<Plan<R>*>(plan->first_plan));
    destroy(const_cast<Plan<R>*>(plan->padded));
    for (const Plan<R>* axis : plan->axes) destroy(const_cast<Plan<R>*>(axis));
    if (plan->delegate != nullptr && plan->delegate->release != nullptr) plan->delegate->release(plan->state);
    // Must come last, because the plan whose members are read above lies in this block.
    std::free(plan->memory);
}

#define FFTDEMO_CREATE(R)                                                                                   \
    template Plan<R>* allocate_plan(std::size_t, std::size_t, const transform_kinds::Kind<R>&,                \
                                    const transform_kernels::Kernel&);                                        \
    template Plan<R>* create<R>(const transform_kernels::Kernel&, std::size_t);                               \
    template void destroy(Plan<R>*);
FFTDEMO_CREATE(double)
FFTDEMO_CREATE(float)
#undef FFTDEMO_CREATE

}  // namespace transform_plan
