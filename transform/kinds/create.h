// SPDX-License-Identifier: MIT
// Making plans (plan.h) and releasing them. Each plan is made for one size,
// one precision (R, double or float) and one kernel, and gets the kind (kind.h) that runs it; each kind's file
// makes its own plans, and create.cpp chooses the kind of a 1-D size.
#pragma once

#include <cstddef>

#include "transform/ground.h"
#include "transform/plan.h"

namespace transform_plan {

// The bytes of the memory of the complex plan of `size` points, a power of
// two, with `kernel`, from the table's start; 0 where they do not fit a
// size_t or the size is above MAX_SIZE.
template <class R>
std::size_t memory_bytes(const transform_kernels::Kernel& kernel, std::size_t size);

// Builds that plan in `memory`, whose table starts at `table` (at least
// memory_bytes from there): the table, the plan, the kernel's bytes.
template <class R>
Plan<R>* build(void* memory, ComplexOf<R>* table, const transform_kernels::Kernel& kernel, std::size_t size);

// The complex plan of `size` points, a power of two, with the table on a
// cache line of its own; null where the memory cannot be had.
template <class R>
Plan<R>* create_power_of_two(const transform_kernels::Kernel& kernel, std::size_t size);

// Whether `size` is one of the powers of two or mixed-radix sizes, whose
// transforms run in passes of butterflies.
bool is_fast_size(std::size_t size);

// The complex plan of `size` points, from 1 to MAX_SIZE, of the heap; null
// where the memory cannot be had. Its kind follows from the size alone: a
// power of two (its table on a cache line of its own), a size whose prime
// factors are all radices of factors.h, a prime whose predecessor is one of
// those two (Rader's), or any other (the chirp's).
template <class R>
Plan<R>* create(const transform_kernels::Kernel& kernel, std::size_t size);

// The real plan of `size` points, from 1 to MAX_SIZE, with `kernel`: for an
// even size its memory and that of its complex plan of half the size, for
// an odd one those of kinds/odd_real.cpp; null where the memory cannot be
// had.
template <class R>
Plan<R>* create_real(const transform_kernels::Kernel& kernel, std::size_t size);

// A grid plan of `rank` (2 or 3) axes of dims[a] points each, powers of two
// whose product is at most MAX_SIZE, complex or with real input, its 1-D
// plans with `kernel`; null where the memory cannot be had.
template <class R>
Plan<R>* create_grid(const transform_kernels::Kernel& kernel, unsigned rank, const std::size_t* dims, bool real);

// Releases a plan of create, create_real or create_grid, and the plans it
// runs.
template <class R>
void destroy(Plan<R>* plan);

// A plan in a block of `bytes` of the heap, of this size, kind and kernel,
// every other field empty; null where the block cannot be had.
template <class R>
Plan<R>* allocate_plan(std::size_t bytes, std::size_t size, const transform_kinds::Kind<R>& kind,
                            const transform_kernels::Kernel& kernel);

}  // namespace transform_plan

namespace transform_kinds {

using transform_plan::Plan;

// The plans of the two kinds of sizes that are not powers of two, each made
// in its kind's file; null where the memory cannot be had.
template <class R>
Plan<R>* create_mixed_radix(const transform_kernels::Kernel& kernel, std::size_t size);
template <class R>
Plan<R>* create_rader(const transform_kernels::Kernel& kernel, std::size_t size);
template <class R>
Plan<R>* create_bluestein(const transform_kernels::Kernel& kernel, std::size_t size);

// The real plan of an odd size (kinds/odd_real.cpp).
template <class R>
Plan<R>* create_odd_real(const transform_kernels::Kernel& kernel, std::size_t size);

// Whether a size is a prime that Rader's kind takes.
bool takes_rader(std::size_t size);

}  // namespace transform_kinds
