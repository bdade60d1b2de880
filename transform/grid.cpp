// SPDX-License-Identifier: MIT
// The execute layer's grids: 2-D and 3-D transforms as the composition of
// 1-D ones. Forward and complex inverse: along the last axis of every row,
// then along each earlier axis in turn, from the last but one to the first.
// The real inverse runs the complex inverses along the earlier axes first,
// in that order, then the real inverse along the last axis. Each 1-D
// transform is the plan's own, with its bits; an inverse divides by its own
// length, so the whole is divided by the number of points one axis at a
// time.
//
// A column, along an earlier axis, is strided. Where the axis's plan has
// its kernel's code for columns (a power of two to 2^11 points, on lanes of
// several values: kernels/columns.h), as many adjacent columns as the lanes
// hold are transformed where they lie, value i of each in one vector, in
// passes of up to four stages. Otherwise, and where rows lie a multiple of
// 64 KiB apart, columns are copied a strip of STRIP adjacent ones at a time
// into a buffer, where each is contiguous, transformed there as a batch by
// the 1-D plan, and copied back. The copy moves whole cache lines, and the
// transform's passes then run in the caches as along a row. Either way each
// column gets the bits of its plan. (The plain radix-2 loop on columns where
// they lie, a pass over them for each stage, took up to 2.6 times as long
// as the copy: docs/design.md.)
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "transform/execute.h"
#include "transform/kernels/kernel.h"
#include "transform/kind.h"
#include "transform/sharing.h"
#include "transform/thread_pool.h"

namespace transform_execute {

namespace {

using transform_plan::Plan;

// Columns side by side in a strip: 16 values, four cache lines of a row.
constexpr std::size_t STRIP = 16;
// A strip's columns lie this many values further apart in its buffer than
// their length: two cache lines, so that the copy's 16 streams do not all
// fall into one set of the level-1 cache where a column's bytes are a
// multiple of 4 KiB.
constexpr std::size_t COLUMN_PADDING = 8;
// Rows this many bytes apart, or a multiple of it, fall into one set of the
// level-1 and level-2 caches (of 1 MiB in 16 ways, or 512 KiB in 8, whose
// sets repeat every 64 KiB). A strip's copy reads and writes each row once;
// the lanes' passes go over them twice and lose (Zen 5, AVX: 64^3 complex,
// 2.3 ms against 1.9).
constexpr std::size_t ALIASED_ROWS = std::size_t{64} << 10;
// The blocks of an axis that the lanes take, where it has several: the
// middle axis of a 256^3 volume, blocks of 1 MiB, took 194 ms in the lanes
// against 175 copied (Zen 5, AVX-512), where 128^3's of 256 KiB gain.
constexpr std::size_t LANES_BLOCK_BYTES = std::size_t{512} << 10;
// A strip's buffer is on the stack up to this many values (2 KiB of doubles), and of
// the heap above, so that a call needs no more than a few KiB of its
// caller's stack, which may be a small thread's.
constexpr std::size_t STACK_VALUES = 128;

// One axis of an array: `outer` blocks, each `length` rows of `stride`
// values; the axis runs down a block's rows.
template <class R>
struct Axis {
    const Plan<R>* plan;
    std::size_t outer, length, stride;
};

// The axes of one array of a grid plan, from the last but one to the first,
// on a complex side whose rows hold `row` values.
template <class R>
unsigned column_axes(const Plan<R>& plan, std::size_t row, Axis<R>* axes) {
    unsigned count = 0;
    std::size_t stride = row;
    std::size_t outer = plan.size / plan.dims[plan.rank - 1];
    for (unsigned a = plan.rank - 1; a-- > 0;) {
        outer /= plan.dims[a];
        axes[count++] = {plan.axes[a], outer, plan.dims[a], stride};
        stride *= plan.dims[a];
    }
    return count;
}

// Whether an axis's columns run where they lie, in the lanes of its plan's
// kernel: where the kernel has the code for its length, its rows are no
// multiple of ALIASED_ROWS apart, and, where the axis has several blocks
// (the middle axis of a volume), each is at most LANES_BLOCK_BYTES.
template <class R>
bool in_lanes(const Axis<R>& axis) {
    const std::size_t row_bytes = axis.stride * sizeof(ComplexOf<R>);
    return axis.plan->columns && row_bytes % ALIASED_ROWS != 0 &&
           (axis.outer == 1 || axis.length * row_bytes <= LANES_BLOCK_BYTES);
}
// The columns of a strip: where they run in the lanes, as many as the lanes
// hold, and otherwise STRIP.
template <class R>
std::size_t strip_of(const Axis<R>& axis) { return in_lanes(axis) ? axis.plan->routines().width : STRIP; }
// The strips of an axis, and the room each part of its pass needs: a strip
// that is narrower, the last of a block, is copied.
template <class R>
std::size_t strips_of(const Axis<R>& axis) { return axis.outer * ((axis.stride + strip_of(axis) - 1) / strip_of(axis)); }
template <class R>
std::size_t column_distance(const Axis<R>& axis) { return axis.length + COLUMN_PADDING; }
template <class R>
std::size_t strip_values(const Axis<R>& axis) { return std::min(strip_of(axis), axis.stride) * column_distance(axis); }

// The parts that a column pass is cut into on `threads` threads.
template <class R>
std::size_t parts_of(const Axis<R>& axis, unsigned threads) {
    const std::size_t strips = strips_of(axis);
    const bool worth_sharing = axis.outer * axis.stride * work_of(axis.length) >= SHARED_BATCH_MIN_WORK;
    return threads > 1 && worth_sharing ? std::min<std::size_t>(strips, PARTS_PER_THREAD * threads) : 1;
}

// The parts of a batch of `count` contiguous arrays of a 1-D plan that
// needs room: one a thread at most, as for_each_part_with_room cuts them.
template <class R>
std::size_t batch_parts(const Plan<R>& plan, std::size_t count, unsigned threads) {
    const bool worth_sharing = count * work_of(plan.size) >= SHARED_BATCH_MIN_WORK;
    return threads > 1 && count > 1 && worth_sharing ? std::min<std::size_t>(count, threads) : 1;
}

template <class R>
std::size_t room_of(const Plan<R>& plan) { return plan.kind->room_size(plan); }

// The room for the passes of a call, had before any is run: for each part
// of the widest pass, a strip's buffer and the room of its column
// transforms, or the room of the row transforms of a length that needs it;
// on the stack where one small one does. Nothing is touched before it is
// had.
template <class R>
class Room {
public:
    Room(const Plan<R>& rows, std::size_t row_count, const Axis<R>* axes, unsigned count, unsigned threads) {
        if (room_of(rows) != 0) need(batch_parts(rows, row_count, threads), room_of(rows));
        for (unsigned a = 0; a < count; ++a) {
            if (axes[a].stride == 1) {
                // Contiguous columns are a batch as they are.
                if (room_of(*axes[a].plan) != 0) need(batch_parts(*axes[a].plan, axes[a].outer, threads), room_of(*axes[a].plan));
            } else {
                need(parts_of(axes[a], threads), strip_values(axes[a]) + room_of(*axes[a].plan));
            }
        }
        if (parts_ * per_part_ > STACK_VALUES) heap_.reset(static_cast<ComplexOf<R>*>(std::malloc(parts_ * per_part_ * sizeof(ComplexOf<R>))));
    }
    bool had() const { return parts_ * per_part_ <= STACK_VALUES || heap_ != nullptr; }
    ComplexOf<R>* part(std::size_t p) { return (heap_ ? heap_.get() : stack_) + p * per_part_; }

private:
    void need(std::size_t parts, std::size_t values) {
        parts_ = std::max(parts_, parts);
        per_part_ = std::max(per_part_, values);
    }
    std::size_t parts_ = 1, per_part_ = 0;
    std::unique_ptr<ComplexOf<R>, decltype(&std::free)> heap_{nullptr, &std::free};
    ComplexOf<R> stack_[STACK_VALUES];
};

// f(first, n, room) for the arrays `first` to first + n - 1 of a batch of
// `count` of a 1-D plan that needs room, each part on one thread in its room.
template <class R, class F>
void for_each_part_in(const Plan<R>& plan, std::size_t count, unsigned threads, Room<R>& room, const F& f) {
    const std::size_t parts = batch_parts(plan, count, threads);
    if (parts == 1) {
        f(0, count, room.part(0));
        return;
    }
    transform_threads::for_each_task(threads, parts, [&](std::size_t part) {
        const std::size_t first = part_begin(count, parts, part);
        f(first, part_begin(count, parts, part + 1) - first, room.part(part));
    });
}

// The transforms of `count` arrays of a 1-D plan on up to `threads` threads:
// `batch()`, the plan's own batch, where its arrays need no room, and
// otherwise `one(k, room)` for each array k, each part in the call's room.
template <class R, class Batch, class One>
void run_arrays(const Plan<R>& plan, std::size_t count, unsigned threads, Room<R>& room, const Batch& batch,
                const One& one) {
    if (room_of(plan) == 0) {
        batch();
        return;
    }
    for_each_part_in(plan, count, threads, room, [&](std::size_t first, std::size_t n, ComplexOf<R>* at) {
        for (std::size_t k = first; k < first + n; ++k) one(k, at);
    });
}

// The complex transforms of `count` arrays, the k-th at data + k * distance.
template <class R>
void run_complex(const Plan<R>& plan, ComplexOf<R>* data, std::size_t count, std::size_t distance, int direction,
                 unsigned threads, Room<R>& room) {
    run_arrays(
        plan, count, threads, room, [&] { run_many(plan, data, count, distance, direction, threads); },
        [&](std::size_t k, ComplexOf<R>* at) { plan.kind->transform_in(plan, data + k * distance, direction, at); });
}

// The columns of a block from `column` on, STRIP of them or the rest of its
// rows, copied into rows of `buffer` and back, and the room of their
// transforms after it.
template <class R>
void copy_strip(const Axis<R>& axis, ComplexOf<R>* block, std::size_t column, ComplexOf<R>* buffer, int direction) {
    const std::size_t width = std::min(STRIP, axis.stride - column), distance = column_distance(axis);
    ComplexOf<R>* const room = buffer + strip_values(axis);
    for (std::size_t j = 0; j < axis.length; ++j) {
        const ComplexOf<R>* row = block + j * axis.stride + column;
        for (std::size_t c = 0; c < width; ++c) buffer[c * distance + j] = row[c];
    }
    if (room_of(*axis.plan) == 0) {
        run_many(*axis.plan, buffer, width, distance, direction, 1);
    } else {
        for (std::size_t c = 0; c < width; ++c) axis.plan->kind->transform_in(*axis.plan, buffer + c * distance, direction, room);
    }
    for (std::size_t j = 0; j < axis.length; ++j) {
        ComplexOf<R>* row = block + j * axis.stride + column;
        for (std::size_t c = 0; c < width; ++c) row[c] = buffer[c * distance + j];
    }
}

// Strips `first` to `end` of the axis through `buffer`: in the lanes where
// they run there, the narrower last strip of a block copied.
template <class R>
void run_strips(const Axis<R>& axis, ComplexOf<R>* data, std::size_t first, std::size_t end, ComplexOf<R>* buffer, int direction) {
    const std::size_t strip = strip_of(axis), per_block = (axis.stride + strip - 1) / strip;
    const bool lanes = in_lanes(axis);
    const R reciprocal = direction == FFT_INVERSE ? reciprocal_of(*axis.plan) : R(0);
    for (std::size_t s = first; s < end; ++s) {
        ComplexOf<R>* const block = data + s / per_block * axis.length * axis.stride;
        const std::size_t column = s % per_block * strip;
        if (lanes && column + strip <= axis.stride) {
            axis.plan->columns(*axis.plan, block + column, axis.stride, buffer, static_cast<R>(direction), reciprocal);
        } else {
            copy_strip(axis, block, column, buffer, direction);
        }
    }
}

// One column pass, its strips among the threads.
template <class R>
void run_axis(const Axis<R>& axis, ComplexOf<R>* data, int direction, unsigned threads, Room<R>& room) {
    if (axis.stride == 1) {
        // Columns of one value a row are contiguous: a batch as they are.
        run_complex(*axis.plan, data, axis.outer, axis.length, direction, threads, room);
        return;
    }
    const std::size_t strips = strips_of(axis), parts = parts_of(axis, threads);
    if (parts == 1) {
        run_strips(axis, data, 0, strips, room.part(0), direction);
        return;
    }
    transform_threads::for_each_task(threads, parts, [&](std::size_t part) {
        run_strips(axis, data, part_begin(strips, parts, part), part_begin(strips, parts, part + 1), room.part(part),
                   direction);
    });
}

}  // namespace

template <class R>
bool run_grid(const Plan<R>& plan, ComplexOf<R>* data, std::size_t count, std::size_t distance, int direction,
              unsigned threads) {
    threads = threads_for(threads);
    Axis<R> axes[2];
    const std::size_t row = plan.dims[plan.rank - 1];
    const unsigned columns = column_axes(plan, row, axes);
    const Plan<R>& rows = *plan.axes[plan.rank - 1];
    Room<R> room(rows, plan.size / row, axes, columns, threads);
    if (!room.had()) return false;
    for (std::size_t k = 0; k < count; ++k) {
        ComplexOf<R>* const array = data + k * distance;
        run_complex(rows, array, plan.size / row, row, direction, threads, room);
        for (unsigned a = 0; a < columns; ++a) run_axis(axes[a], array, direction, threads, room);
    }
    return true;
}

template <class R>
bool run_columns(const Plan<R>& plan, ComplexOf<R>* data, std::size_t columns, int direction, unsigned threads) {
    threads = threads_for(threads);
    const Axis<R> axis{&plan, 1, plan.size, columns};
    Room<R> room(plan, 0, &axis, 1, threads);
    if (!room.had()) return false;
    run_axis(axis, data, direction, threads, room);
    return true;
}

template <class R>
bool run_real_grid_forward(const Plan<R>& plan, const R* in, std::size_t in_distance, ComplexOf<R>* out,
                           std::size_t out_distance, std::size_t count, unsigned threads) {
    threads = threads_for(threads);
    const std::size_t last = plan.dims[plan.rank - 1], row = last / 2 + 1, rows = plan.size / last;
    // In place, each row of reals sits in its row of complex values.
    const bool in_place = static_cast<const void*>(in) == out;
    Axis<R> axes[2];
    const unsigned columns = column_axes(plan, row, axes);
    const Plan<R>& reals = *plan.axes[plan.rank - 1];
    Room<R> room(reals, rows, axes, columns, threads);
    if (!room.had()) return false;
    const std::size_t real_distance = in_place ? 2 * row : last;
    for (std::size_t k = 0; k < count; ++k) {
        ComplexOf<R>* const array = out + k * out_distance;
        const R* const from = in + k * in_distance;
        run_arrays(
            reals, rows, threads, room, [&] { run_real_forward(reals, from, real_distance, array, row, rows, threads); },
            [&](std::size_t r, ComplexOf<R>* at) {
                reals.kind->real_forward_in(reals, from + r * real_distance, array + r * row, at);
            });
        for (unsigned a = 0; a < columns; ++a) run_axis(axes[a], array, FFT_FORWARD, threads, room);
    }
    return true;
}

template <class R>
bool run_real_grid_inverse(const Plan<R>& plan, const ComplexOf<R>* in, std::size_t in_distance, R* out,
                           std::size_t out_distance, std::size_t count, unsigned threads) {
    threads = threads_for(threads);
    const std::size_t last = plan.dims[plan.rank - 1], row = last / 2 + 1, rows = plan.size / last;
    const std::size_t values = rows * row;
    const bool in_place = static_cast<const void*>(in) == out;
    Axis<R> axes[2];
    const unsigned columns = column_axes(plan, row, axes);
    const Plan<R>& reals = *plan.axes[plan.rank - 1];
    Room<R> room(reals, rows, axes, columns, threads);
    // Out of place, the columns run on a copy: `in` is never written.
    std::unique_ptr<ComplexOf<R>, decltype(&std::free)> copy(nullptr, &std::free);
    if (!in_place) copy.reset(static_cast<ComplexOf<R>*>(std::malloc(values * sizeof(ComplexOf<R>))));
    if (!room.had() || (!in_place && copy == nullptr)) return false;
    const std::size_t real_distance = in_place ? 2 * row : last;
    for (std::size_t k = 0; k < count; ++k) {
        ComplexOf<R>* array = const_cast<ComplexOf<R>*>(in + k * in_distance);
        if (!in_place) {
            std::memcpy(copy.get(), array, values * sizeof(ComplexOf<R>));
            array = copy.get();
        }
        for (unsigned a = 0; a < columns; ++a) run_axis(axes[a], array, FFT_INVERSE, threads, room);
        R* const to = out + k * out_distance;
        run_arrays(
            reals, rows, threads, room, [&] { run_real_inverse(reals, array, row, to, real_distance, rows, threads); },
            [&](std::size_t r, ComplexOf<R>* at) {
                reals.kind->real_inverse_in(reals, array + r * row, to + r * real_distance, at);
            });
    }
    return true;
}

#define FFTDEMO_GRID(R)                                                                                    \
    template bool run_grid(const Plan<R>&, ComplexOf<R>*, std::size_t, std::size_t, int, unsigned);          \
    template bool run_columns(const Plan<R>&, ComplexOf<R>*, std::size_t, int, unsigned);                    \
    template bool run_real_grid_forward(const Plan<R>&, const R*, std::size_t, ComplexOf<R>*, std::size_t,    \
                                        std::size_t, unsigned);                                               \
    template bool run_real_grid_inverse(const Plan<R>&, const ComplexOf<R>*, std::size_t, R*, std::size_t,    \
                                        std::size_t, unsigned);
FFTDEMO_GRID(double)
FFTDEMO_GRID(float)
#undef FFTDEMO_GRID

}  // namespace transform_execute
