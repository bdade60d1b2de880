// SPDX-License-Identifier: MIT
// How the execute layer cuts work for threads: the parts, the threads a
// call runs on, and the batch that is not worth sharing. Included by the
// execute layer's own files only (execute.cpp, grid.cpp).
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "transform/plan.h"
#include "transform/thread_pool.h"

namespace transform_execute {

// On several threads, work is cut into this many parts for each thread (the
// parts of a pass, or the transforms of a batch), so that a thread that is
// slowed down holds the others up by a small part only.
constexpr std::size_t PARTS_PER_THREAD = 4;

// Below this much work, values times stages, a batch is not worth a second
// thread: its data sit in the caller's caches, and the other threads fetch
// them more slowly than the caller transforms them.
constexpr std::size_t SHARED_BATCH_MIN_WORK = std::size_t{1} << 18;

// The work of one transform of `size` points: values times stages, the
// stages those of a power of two near it.
inline std::size_t work_of(std::size_t size) { return size * static_cast<std::size_t>(std::bit_width(size) - 1); }

// The threads a call runs on: 0 is one per processor, and never more than
// the pool runs, so that the work is never cut for threads it will not run.
inline unsigned threads_for(unsigned threads) {
    return std::min(threads == 0 ? transform_threads::processors() : threads, transform_threads::MAX_THREADS);
}

// Part `part` of `parts` of `count` things: where it begins.
inline std::size_t part_begin(std::size_t count, std::size_t parts, std::size_t part) {
    return count / parts * part + std::min(part, count % parts);
}

// f(first, n) for the arrays `first` to first + n - 1 of a batch of
// `count`, each part on one thread: whole arrays a part, and the batch on
// the caller's thread alone, with no task call, where it is too little work
// to share. `threads` is 1 or more, and at most the pool's.
template <class F>
void for_each_part_of(const fftdemo_plan& plan, std::size_t count, unsigned threads, const F& f) {
    const bool worth_sharing = count * work_of(plan.size) >= SHARED_BATCH_MIN_WORK;
    const std::size_t parts =
        threads > 1 && count > 1 && worth_sharing ? std::min<std::size_t>(count, PARTS_PER_THREAD * threads) : 1;
    if (parts == 1) {
        f(0, count);
        return;
    }
    transform_threads::for_each_task(threads, parts, [&](std::size_t part) {
        const std::size_t first = part_begin(count, parts, part);
        f(first, part_begin(count, parts, part + 1) - first);
    });
}

// The room of a call that is on the stack: up to this many values (2 KiB),
// so that small transforms take nothing of the heap, and a call needs no
// more than a few KiB of its caller's stack.
constexpr std::size_t STACK_ROOM = 128;

// The same for the kinds whose transforms need room of their own: each part
// gets `room` values, on the stack where all of them fit STACK_ROOM and of
// the heap otherwise, and the parts are one a thread at most, so that the
// room is `room` values a thread. False, with nothing done, where the room
// cannot be had.
template <class R, class F>
bool for_each_part_with_room(std::size_t size, std::size_t count, unsigned threads, std::size_t room, const F& f) {
    const bool worth_sharing = count * work_of(size) >= SHARED_BATCH_MIN_WORK;
    const std::size_t parts = threads > 1 && count > 1 && worth_sharing ? std::min<std::size_t>(count, threads) : 1;
    if (parts == 1 && room <= STACK_ROOM) {
        ComplexOf<R> on_stack[STACK_ROOM];
        f(0, count, on_stack);
        return true;
    }
    if (room > PTRDIFF_MAX / sizeof(ComplexOf<R>) / parts) return false;
    const std::unique_ptr<ComplexOf<R>, decltype(&std::free)> rooms(
        static_cast<ComplexOf<R>*>(std::malloc(parts * room * sizeof(ComplexOf<R>))), &std::free);
    if (rooms == nullptr) return false;
    if (parts == 1) {
        f(0, count, rooms.get());
        return true;
    }
    transform_threads::for_each_task(threads, parts, [&](std::size_t part) {
        const std::size_t first = part_begin(count, parts, part);
        f(first, part_begin(count, parts, part + 1) - first, rooms.get() + part * room);
    });
    return true;
}

}  // namespace transform_execute
