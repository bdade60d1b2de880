// SPDX-License-Identifier: MIT
// Plans: the layout of their memory, and the table, the schedule and the
// kernel's own bytes built into it.
#include "transform/create.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

#include "transform/factors.h"
#include "transform/kernels/kernel.h"
#include "transform/kinds/kind.h"
#include "transform/twiddle_table.h"

namespace transform_plan {

namespace {

// Chooses how a transform of a given size is computed and builds the plan for it. A power of two
// gets one allocation holding table, plan and kernel bytes, sized by `memory_bytes` and filled by
// `build`; other sizes go to the creators of their kind. Real and grid plans are headers that own
// further plans, made through `create` and `create_real`. Each plan records in `memory` the block
// to free, so `destroy` can walk the owned plans and release them all. Creators report a refused
// size or a failed allocation as null.
constexpr std::size_t MOST = std::numeric_limits<std::size_t>::max();

// Where the kernel's bytes start, from the table's start.
std::size_t extra_offset(std::size_t size) { return plan_offset(size) + to_line(sizeof(fftdemo_plan)); }

// A plan of its own allocation of `bytes`, every field empty but these.
fftdemo_plan* allocate(std::size_t bytes, std::size_t size, const transform_kinds::Kind& kind,
                       const transform_kernels::Kernel& kernel) {
    void* const memory = std::malloc(bytes);
    if (memory == nullptr) return nullptr;
    // The braces null every pointer, so `destroy` can take a plan whose owned plans are only
    // partly made.
    auto* const plan = new (memory) fftdemo_plan{};
    plan->size = size;
    plan->kind = &kind;
    plan->kernel = &kernel;
    plan->memory = memory;
    return plan;
}

}  // namespace

// Zero means refused: a size that is no power of two, is out of range, or whose total would not
// fit a size_t.
std::size_t memory_bytes(const transform_kernels::Kernel& kernel, std::size_t size) {
    if (size == 0 || size > MAX_SIZE || !std::has_single_bit(size) ||
        transform_table::entry_count(size) > (MOST - 2 * LINE) / 4 / sizeof(Complex)) {
        return 0;
    }
    const std::size_t extra = kernel.extra_bytes(size);
    const std::size_t before = extra_offset(size);
    // Compared by subtraction, since `before + extra` could wrap round to a small number and pass.
    return extra > MOST - before ? 0 : before + extra;
}

// `memory` is what gets freed and `table` is where the layout starts; they differ when the table
// was moved up to a line boundary. The block must hold `memory_bytes(kernel, size)` from `table`
// on.
fftdemo_plan* build(void* memory, Complex* table, const transform_kernels::Kernel& kernel, std::size_t size) {
    auto* const at = reinterpret_cast<unsigned char*>(table);
    auto* const plan = new (at + plan_offset(size)) fftdemo_plan{};
    void* const extra = at + extra_offset(size);
    transform_table::fill_table(table, size);
    // Runs after `fill_table` because the kernel is handed the finished table.
    kernel.fill_extra(table, size, extra);
    plan->size = size;
    plan->kind = &transform_kinds::POWER_OF_TWO;
    plan->kernel = &kernel;
    plan->memory = memory;
    plan->transform = kernel.transform_for(size);
    plan->batch = kernel.batch_for(size);
    plan->table = table;
    plan->extra = extra;
    plan->schedule = make_schedule(size, kernel.width, kernel.last_stages);
    return plan;
}

namespace {

fftdemo_plan* create_power_of_two(const transform_kernels::Kernel& kernel, std::size_t size) {
    const std::size_t bytes = memory_bytes(kernel, size);
    if (bytes == 0 || bytes > MOST - LINE) return nullptr;
    void* const memory = std::malloc(bytes + LINE);
    if (memory == nullptr) return nullptr;
    const auto table_at = (reinterpret_cast<std::uintptr_t>(memory) + LINE - 1) & ~std::uintptr_t{LINE - 1};
    return build(memory, reinterpret_cast<Complex*>(table_at), kernel, size);
}

}  // namespace

bool is_fast_size(std::size_t size) {
    // Size 1 needs the power-of-two test, as its factor count is 0. 1000 passes by its factors 4,
    // 2, 5, 5, 5; 37 fails.
    return size != 0 && (std::has_single_bit(size) || transform_factors::factors_of(size).count != 0);
}

fftdemo_plan* create(const transform_kernels::Kernel& kernel, std::size_t size) {
    if (size == 0 || size > MAX_SIZE) return nullptr;
    if (std::has_single_bit(size)) return create_power_of_two(kernel, size);
    // Asked before the factors, so a size accepted here never reaches mixed radix even if its
    // factors would allow it.
    if (transform_kinds::takes_rader(size)) return transform_kinds::create_rader(kernel, size);
    if (transform_factors::factors_of(size).count != 0) return transform_kinds::create_mixed_radix(kernel, size);
    return transform_kinds::create_bluestein(kernel, size);
}

fftdemo_plan* create_real(const transform_kernels::Kernel& kernel, std::size_t size) {
    if (size == 0 || size > MAX_SIZE || !std::has_single_bit(size)) return nullptr;
    const std::size_t half = size / 2;
    fftdemo_plan* const plan =
        allocate(to_line(sizeof(fftdemo_plan)) + half * sizeof(Complex), size, transform_kinds::REAL, kernel);
    // Size 1 has a half of 0, so its plan is complete here, with neither `half` nor `split`.
    if (plan == nullptr || half == 0) return plan;
    plan->half = create(kernel, half);
    if (plan->half == nullptr) {
        // Nothing else is owned yet, and the plan itself lies in this memory.
        std::free(plan->memory);
        return nullptr;
    }
    auto* const twiddles = reinterpret_cast<Complex*>(static_cast<unsigned char*>(plan->memory) + to_line(sizeof(fftdemo_plan)));
    // The values of the N-point table, in the order of their angles.
    for (std::size_t k = 0; k < half; ++k) twiddles[k] = transform_table::twiddle(k, size);
    plan->split = twiddles;
    return plan;
}

fftdemo_plan* create_grid(const transform_kernels::Kernel& kernel, unsigned rank, const std::size_t* dims, bool real) {
    if (rank < 2 || rank > 3) return nullptr;
    std::size_t size = 1;
    for (unsigned a = 0; a < rank; ++a) {
        // Dividing first keeps the product within MAX_SIZE without overflow; `size` is never 0
        // here because zero dimensions are refused.
        if (dims[a] == 0 || dims[a] > MAX_SIZE / size) return nullptr;
        size *= dims[a];
    }
    fftdemo_plan* const plan =
        allocate(sizeof(fftdemo_plan), size, real ? transform_kinds::REAL_GRID : transform_kinds::GRID, kernel);
    if (plan == nullptr) return nullptr;
    plan->rank = rank;
    for (unsigned a = 0; a < rank; ++a) {
        plan->dims[a] = dims[a];
        // Only the last axis of a real grid is real, so that one must be a power of two. Equal
        // dimensions still get separate plans, so each is freed once.
        plan->axes[a] = real && a == rank - 1 ? create_real(kernel, dims[a]) : create(kernel, dims[a]);
        if (plan->axes[a] == nullptr) {
            destroy(plan);
            return nullptr;
        }
    }
    return plan;
}

void destroy(fftdemo_plan* plan) {
    if (plan == nullptr) return;
    destroy(const_cast<fftdemo_plan*>(plan->half));
    destroy(const_cast<fftdemo_plan*>(plan->padded));
    for (const fftdemo_plan* axis : plan->axes) destroy(const_cast<fftdemo_plan*>(axis));
    // Comes last: the plan lies inside this block, so its fields cannot be read afterwards.
    std::free(plan->memory);
}

}  // namespace transform_plan
