// SPDX-License-Identifier: MIT
// Plans: the layout of their memory, and the table, the schedule and the kernel's
// own bytes built into it.
#include "transform/plan.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

#include "transform/kernels/kernel.h"
#include "transform/twiddle_table.h"

namespace transform_plan {

namespace {

// Each builder reserves memory, constructs the plan inside it with all members cleared, then fills
// the members in. A complex plan shares one block with its twiddle table and the kernel's bytes, a
// real plan runs a complex plan of half its size, and a grid plan holds one plan for each axis.
// Those inner plans have allocations of their own, so destroy walks down through them. Failures
// come back as null, with whatever was already allocated released.
constexpr std::size_t MOST = std::numeric_limits<std::size_t>::max();

// Where the kernel's bytes start, from the table's start.
std::size_t extra_offset(unsigned log2_size) { return plan_offset(log2_size) + to_line(sizeof(fftdemo_plan)); }

}  // namespace

std::size_t memory_bytes(const transform_kernels::Kernel& kernel, unsigned log2_size) {
    // Keeping the table within a quarter of the size_t range leaves room for the plan and the
    // rounding to lines, so extra_offset cannot wrap.
    if (log2_size > MAX_LOG2_SIZE || transform_table::entry_count(log2_size) > (MOST - 2 * LINE) / 4 / sizeof(Complex)) {
        return 0;
    }
    const std::size_t extra = kernel.extra_bytes(log2_size);
    const std::size_t before = extra_offset(log2_size);
    // Compared by subtraction, because before + extra could wrap to a small number that looks
    // valid.
    return extra > MOST - before ? 0 : before + extra;
}

fftdemo_plan* build(void* memory, Complex* table, const transform_kernels::Kernel& kernel, unsigned log2_size) {
    auto* const at = reinterpret_cast<unsigned char*>(table);
    // The empty braces leave half, split and axes null, which is what ends destroy's recursion at
    // a complex plan.
    auto* const plan = new (at + plan_offset(log2_size)) fftdemo_plan{};
    void* const extra = at + extra_offset(log2_size);
    // The table has to be filled before fill_extra, which is handed it to read from.
    transform_table::fill_table(table, log2_size);
    kernel.fill_extra(table, log2_size, extra);
    plan->size = std::size_t{1} << log2_size;
    plan->log2_size = log2_size;
    plan->kernel = &kernel;
    plan->transform = kernel.transform_for(log2_size);
    plan->batch = kernel.batch_for(log2_size);
    plan->table = table;
    plan->extra = extra;
    plan->schedule = make_schedule(log2_size, kernel.width, kernel.last_stages);
    plan->memory = memory;
    return plan;
}

fftdemo_plan* create(const transform_kernels::Kernel& kernel, unsigned log2_size) {
    const std::size_t bytes = memory_bytes(kernel, log2_size);
    if (bytes == 0 || bytes > MOST - LINE) return nullptr;
    void* const memory = std::malloc(bytes + LINE);
    if (memory == nullptr) return nullptr;
    // Rounds up to a multiple of LINE, which the extra LINE bytes allow for: 0x1010 becomes
    // 0x1040. The plan keeps the unrounded address, the one that free needs.
    const auto table_at = (reinterpret_cast<std::uintptr_t>(memory) + LINE - 1) & ~std::uintptr_t{LINE - 1};
    return build(memory, reinterpret_cast<Complex*>(table_at), kernel, log2_size);
}

fftdemo_plan* create_real(const transform_kernels::Kernel& kernel, unsigned log2_size) {
    if (log2_size > MAX_LOG2_SIZE) return nullptr;
    // One point has no half, and log2_size - 1 would wrap, so it gets neither a complex plan nor
    // twiddles. For 16 points half is 8, and the complex plan has log2_size 3.
    const std::size_t half = log2_size == 0 ? 0 : std::size_t{1} << (log2_size - 1);
    if (half > (MOST - to_line(sizeof(fftdemo_plan))) / sizeof(Complex)) return nullptr;
    void* const memory = std::malloc(to_line(sizeof(fftdemo_plan)) + half * sizeof(Complex));
    if (memory == nullptr) return nullptr;
    fftdemo_plan* const complex_half = half == 0 ? nullptr : create(kernel, log2_size - 1);
    if (half != 0 && complex_half == nullptr) {
        // No plan has been constructed here yet, so the raw block is freed directly.
        std::free(memory);
        return nullptr;
    }
    auto* const plan = new (memory) fftdemo_plan{};
    auto* const twiddles = reinterpret_cast<Complex*>(static_cast<unsigned char*>(memory) + to_line(sizeof(fftdemo_plan)));
    // The values of the N-point table, in the order of their angles.
    for (std::size_t k = 0; k < half; ++k) twiddles[k] = transform_table::twiddle(k, log2_size);
    plan->size = std::size_t{1} << log2_size;
    plan->log2_size = log2_size;
    plan->kernel = &kernel;
    plan->schedule.kind = Kind::Real;
    plan->schedule.log2_size = log2_size;
    plan->memory = memory;
    plan->half = complex_half;
    plan->split = half == 0 ? nullptr : twiddles;
    return plan;
}

fftdemo_plan* create_grid(const transform_kernels::Kernel& kernel, unsigned rank, const unsigned* log2_dims,
                          bool real) {
    unsigned log2_size = 0;
    for (unsigned a = 0; a < rank; ++a) log2_size += log2_dims[a];
    if (rank < 2 || rank > 3 || log2_size > MAX_LOG2_SIZE) return nullptr;
    void* const memory = std::malloc(sizeof(fftdemo_plan));
    if (memory == nullptr) return nullptr;
    auto* const plan = new (memory) fftdemo_plan{};
    plan->size = std::size_t{1} << log2_size;
    plan->log2_size = log2_size;
    plan->kernel = &kernel;
    plan->schedule.kind = real ? Kind::RealGrid : Kind::Grid;
    plan->schedule.log2_size = log2_size;
    // Set before the axes are made, so that destroy can release a partly built grid, whose
    // remaining axes are still null.
    plan->memory = memory;
    plan->rank = rank;
    for (unsigned a = 0; a < rank; ++a) {
        plan->dims[a] = std::size_t{1} << log2_dims[a];
        // With log2_dims {3, 4} and real input, axis 0 gets a complex plan of 8 points and axis 1
        // a real plan of 16.
        plan->axes[a] = real && a == rank - 1 ? create_real(kernel, log2_dims[a]) : create(kernel, log2_dims[a]);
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
    for (const fftdemo_plan* axis : plan->axes) destroy(const_cast<fftdemo_plan*>(axis));
    // Freed last, since the plan itself lies in this memory and its pointers are read above.
    std::free(plan->memory);
}

}  // namespace transform_plan
