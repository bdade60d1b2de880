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

using transform_plan::Plan;

// Ties power-of-two plans to the execute layer and lays each out in a single block.
// create_power_of_two asks memory_bytes for the length, allocates a line more, aligns the table
// and hands both addresses to build, which fills the block and picks the kernel's routines for the
// size. The offsets used for measuring and for building come from the same functions, so the two
// must stay in step.
template <class R>
std::size_t size_of(const Plan<R>& plan) { return plan.size; }
// Plans that run this one inside their own add its room to theirs, so zero makes them reserve
// nothing for it; the entries below ignore the room they are passed.
template <class R>
std::size_t no_room(const Plan<R>&) { return 0; }

template <class R>
void transform_in(const Plan<R>& plan, ComplexOf<R>* data, int direction, ComplexOf<R>*) {
    transform_execute::run(plan, data, direction);
}
template <class R>
void transform_from_in(const Plan<R>& plan, const ComplexOf<R>* in, ComplexOf<R>* out, int direction, ComplexOf<R>*) {
    transform_execute::run_from(plan, in, out, direction);
}

}  // namespace

template <class R>
constexpr Kind<R> POWER_OF_TWO = {.transform = transform_execute::run_many<R>,
                                  .complex_size = size_of<R>,
                                  .room_size = no_room<R>,
                                  .transform_in = transform_in<R>,
                                  .transform_from_in = transform_from_in<R>};

}  // namespace transform_kinds

namespace transform_plan {

namespace {

constexpr std::size_t MOST = std::numeric_limits<std::size_t>::max();

// Where the kernel's bytes start, from the table's start.
template <class R>
std::size_t extra_offset(std::size_t size) { return plan_offset<R>(size) + to_line(sizeof(Plan<R>)); }

}  // namespace

template <class R>
std::size_t memory_bytes(const transform_kernels::Kernel& kernel, std::size_t size) {
    // The limit is divided rather than the entry count multiplied, so the test itself cannot
    // overflow; it holds the table to a quarter of the size_t range.
    if (size == 0 || size > MAX_SIZE || !std::has_single_bit(size) ||
        transform_table::entry_count(size) > (MOST - 2 * LINE) / 4 / sizeof(ComplexOf<R>)) {
        return 0;
    }
    const std::size_t extra = kernel.routines<R>().extra_bytes(size);
    const std::size_t before = extra_offset<R>(size);
    // Compares before adding, since the sum could wrap to a small, plausible length.
    return extra > MOST - before ? 0 : before + extra;
}

template <class R>
Plan<R>* build(void* memory, ComplexOf<R>* table, const transform_kernels::Kernel& kernel, std::size_t size) {
    const transform_kernels::Routines<R>& code = kernel.routines<R>();
    auto* const at = reinterpret_cast<unsigned char*>(table);
    auto* const plan = new (at + plan_offset<R>(size)) Plan<R>{};
    void* const extra = at + extra_offset<R>(size);
    // The table comes first because fill_extra is given it to work from.
    transform_table::fill_table<R>(table, size);
    code.fill_extra(table, size, extra);
    plan->precision = PRECISION<R>;
    plan->size = size;
    plan->kind = &transform_kinds::POWER_OF_TWO<R>;
    plan->kernel = &kernel;
    // The block's own address, which can lie below the table's, is the one that can be freed.
    plan->memory = memory;
    plan->transform = code.transform_for(size);
    plan->batch = code.batch_for(size);
    plan->columns = code.columns_for(size);
    plan->table = table;
    plan->extra = extra;
    plan->schedule = make_schedule(size, code.width, code.last_stages);
    return plan;
}

template <class R>
Plan<R>* create_power_of_two(const transform_kernels::Kernel& kernel, std::size_t size) {
    const std::size_t bytes = memory_bytes<R>(kernel, size);
    // Zero is memory_bytes' refusal; the second test keeps bytes + LINE from wrapping.
    if (bytes == 0 || bytes > MOST - LINE) return nullptr;
    void* const memory = std::malloc(bytes + LINE);
    if (memory == nullptr) return nullptr;
    // Rounds up to a multiple of LINE, which the mask needs to be a power of two. With a LINE of
    // 64, address 1000 becomes 1063 and then 1024. The shift is at most LINE - 1 bytes, covered by
    // the extra line allocated.
    const auto table_at = (reinterpret_cast<std::uintptr_t>(memory) + LINE - 1) & ~std::uintptr_t{LINE - 1};
    return build<R>(memory, reinterpret_cast<ComplexOf<R>*>(table_at), kernel, size);
}

#define FFTDEMO_POWER_OF_TWO(R)                                                                   \
    template std::size_t memory_bytes<R>(const transform_kernels::Kernel&, std::size_t);        \
    template Plan<R>* build<R>(void*, ComplexOf<R>*, const transform_kernels::Kernel&, std::size_t); \
    template Plan<R>* create_power_of_two<R>(const transform_kernels::Kernel&, std::size_t);
FFTDEMO_POWER_OF_TWO(double)
FFTDEMO_POWER_OF_TWO(float)
#undef FFTDEMO_POWER_OF_TWO

}  // namespace transform_plan
