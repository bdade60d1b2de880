// SPDX-License-Identifier: MIT
// The complex transform of a power of two, in the kernel's passes, shared
// among threads by the execute layer; and its plan, one block of the heap:
// the twiddle table, the plan, the kernel's own bytes (plan.h).
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

#include "transform/execute.h"
#include "transform/kernels/kernel.h"
#include "transform/kinds/create.h"
#include "transform/kind.h"
#include "transform/twiddle_table.h"

namespace transform_kinds {

namespace {

std::size_t size_of(const fftdemo_plan& plan) { return plan.size; }
std::size_t no_room(const fftdemo_plan&) { return 0; }

void transform_in(const fftdemo_plan& plan, Complex* data, int direction, Complex*) {
    transform_execute::run(plan, data, direction);
}

}  // namespace

const Kind POWER_OF_TWO = {.transform = transform_execute::run_many,
                           .complex_size = size_of,
                           .room_size = no_room,
                           .transform_in = transform_in};

}  // namespace transform_kinds

namespace transform_plan {

namespace {

constexpr std::size_t MOST = std::numeric_limits<std::size_t>::max();

// Where the kernel's bytes start, from the table's start.
std::size_t extra_offset(std::size_t size) { return plan_offset(size) + to_line(sizeof(fftdemo_plan)); }

}  // namespace

std::size_t memory_bytes(const transform_kernels::Kernel& kernel, std::size_t size) {
    if (size == 0 || size > MAX_SIZE || !std::has_single_bit(size) ||
        transform_table::entry_count(size) > (MOST - 2 * LINE) / 4 / sizeof(Complex)) {
        return 0;
    }
    const std::size_t extra = kernel.extra_bytes(size);
    const std::size_t before = extra_offset(size);
    return extra > MOST - before ? 0 : before + extra;
}

fftdemo_plan* build(void* memory, Complex* table, const transform_kernels::Kernel& kernel, std::size_t size) {
    auto* const at = reinterpret_cast<unsigned char*>(table);
    auto* const plan = new (at + plan_offset(size)) fftdemo_plan{};
    void* const extra = at + extra_offset(size);
    transform_table::fill_table(table, size);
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

fftdemo_plan* create_power_of_two(const transform_kernels::Kernel& kernel, std::size_t size) {
    const std::size_t bytes = memory_bytes(kernel, size);
    if (bytes == 0 || bytes > MOST - LINE) return nullptr;
    void* const memory = std::malloc(bytes + LINE);
    if (memory == nullptr) return nullptr;
    const auto table_at = (reinterpret_cast<std::uintptr_t>(memory) + LINE - 1) & ~std::uintptr_t{LINE - 1};
    return build(memory, reinterpret_cast<Complex*>(table_at), kernel, size);
}

}  // namespace transform_plan
