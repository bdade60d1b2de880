// SPDX-License-Identifier: MIT
// The execute layer: batches, one transform among threads, and the scaling
// of the inverse. docs/design.md's tuning table gives the measurements
// behind each threshold.
#include "transform/execute.h"

#include <algorithm>
#include <cstddef>

#include <cstring>

#include "transform/kernels/kernel.h"
#include "transform/kind.h"
#include "transform/sharing.h"
#include "transform/thread_pool.h"

namespace transform_execute {

namespace {

using transform_plan::Plan;

// Values `begin` to `end` of an inverse divided by N, in the kernel's vectors.
template <class R>
void scale(const Plan<R>& plan, ComplexOf<R>* data, std::size_t begin, std::size_t end, R reciprocal) {
    plan.routines().scale(data + begin, end - begin, reciprocal);
}

// Transforms of a batch on the caller's thread.
template <class R>
void run_batch(const Plan<R>& plan, ComplexOf<R>* data, std::size_t count, std::size_t distance, int direction) {
    plan.batch(plan, data, count, distance, static_cast<R>(direction));
    if (direction != FFT_INVERSE) return;
    const R reciprocal = reciprocal_of(plan);
    for (std::size_t k = 0; k < count; ++k) scale(plan, data + k * distance, 0, plan.size, reciprocal);
}

// One transform in passes on up to `threads` threads. The first splits run
// level by level, each on slices of the columns of every block of its
// level, until the blocks are enough to share out whole; then each block is
// finished depth first by one thread, as in the transform alone; then the
// last pass, in parts; then the scaling, in parts.
template <class R>
void run_shared(const Plan<R>& plan, ComplexOf<R>* data, int direction, unsigned threads) {
    const transform_kernels::Routines<R>& kernel = plan.routines();
    const R sine_factor = static_cast<R>(direction);
    const transform_plan::Schedule& schedule = plan.schedule;
    const std::size_t wanted = PARTS_PER_THREAD * threads;

    unsigned level = 0;
    std::size_t blocks = 1;
    for (; level < schedule.split_count && blocks < wanted; ++level) {
        const transform_plan::Pass& split = schedule.splits[level];
        const std::size_t columns = std::size_t{1} << (split.group_log2 - split.stages);
        std::size_t slices = 1;
        while (blocks * slices < wanted && columns / (2 * slices) >= kernel.width) slices *= 2;
        const std::size_t slice = columns / slices;
        transform_threads::for_each_task(threads, blocks * slices, [&](std::size_t task) {
            const std::size_t begin = task % slices * slice;
            kernel.split_columns(plan, data, level, task / slices, begin, begin + slice, sine_factor);
        });
        blocks <<= split.stages;
    }
    transform_threads::for_each_task(threads, blocks, [&](std::size_t block) {
        kernel.finish_block(plan, data, level, block, sine_factor);
    });
    transform_threads::for_each_task(threads, wanted, [&](std::size_t part) {
        kernel.last_pass(plan, data, part, wanted, sine_factor);
    });
    if (direction != FFT_INVERSE) return;
    const R reciprocal = reciprocal_of(plan);
    transform_threads::for_each_task(threads, wanted, [&](std::size_t part) {
        scale(plan, data, part_begin(plan.size, wanted, part), part_begin(plan.size, wanted, part + 1), reciprocal);
    });
}

}  // namespace

template <class R>
void run_from(const Plan<R>& plan, const ComplexOf<R>* source, ComplexOf<R>* data, int direction) {
    plan.transform(plan, source, data, static_cast<R>(direction));
    if (direction == FFT_INVERSE) scale(plan, data, 0, plan.size, reciprocal_of(plan));
}

template <class R>
void run(const Plan<R>& plan, ComplexOf<R>* data, int direction) {
    run_from(plan, data, data, direction);
}

template <class R>
bool run_many(const Plan<R>& plan, ComplexOf<R>* data, std::size_t count, std::size_t distance, int direction,
              unsigned threads) {
    if (count == 0) return true;
    threads = threads_for(threads);

    // Fewer transforms than threads, each large: the threads share each one.
    if (threads > 1 && count < threads && plan.size >= SHARED_TRANSFORM_MIN_SIZE) {
        for (std::size_t k = 0; k < count; ++k) run_shared(plan, data + k * distance, direction, threads);
        return true;
    }
    if (count == 1) {
        run(plan, data, direction);
        return true;
    }
    // Otherwise they share the batch, whole transforms each.
    for_each_part_of(plan, count, threads, [&](std::size_t first, std::size_t n) {
        run_batch(plan, data + first * distance, n, distance, direction);
    });
    return true;
}

namespace {

// A real plan whose complex plan of N/2 points is a power of two, which
// needs no room, runs a batch a chunk of arrays at a time through its
// steps (the copy, the complex transform, the split), so that each chunk's
// values stay in the level-1 cache from one step to the next, rather than
// the whole batch crossing memory once a step.
constexpr std::size_t REAL_CHUNK_BYTES = std::size_t{1} << 15;

template <class R>
std::size_t real_chunk(const Plan<R>& plan) {
    return std::max<std::size_t>(1, REAL_CHUNK_BYTES / (plan.size * sizeof(R)));
}

// Whether the threads share each transform of a batch rather than the batch:
// fewer transforms than threads, each large.
template <class R>
bool shares_each(const Plan<R>& plan, std::size_t count, unsigned threads) {
    return threads > 1 && count < threads && plan.half->size >= SHARED_TRANSFORM_MIN_SIZE;
}

// Arrays `first` to first + n - 1 forward, on the caller's thread, or one
// array on `threads`.
template <class R>
void forward_arrays(const Plan<R>& plan, const R* in, std::size_t in_distance, ComplexOf<R>* out,
                    std::size_t out_distance, std::size_t first, std::size_t n, unsigned threads) {
    const std::size_t chunk = real_chunk(plan);
    for (std::size_t k = first; k < first + n; k += chunk) {
        const std::size_t arrays = std::min(chunk, first + n - k);
        // z[k] = x[2k] + i x[2k+1] is the reals' own layout, the complex
        // transform's input: where a chunk is one array on one thread, the
        // transform's first pass reads it where it lies; a chunk of several
        // is copied and transformed as a batch (whose smallest sizes run side
        // by side in the lanes), unless it is there already (in place).
        if (static_cast<const void*>(in) == out) {
            run_many(*plan.half, out + k * out_distance, arrays, out_distance, FFT_FORWARD, threads);
        } else if (threads == 1 && arrays == 1) {
            run_from(*plan.half, reinterpret_cast<const ComplexOf<R>*>(in + k * in_distance), out + k * out_distance,
                     FFT_FORWARD);
        } else {
            for (std::size_t a = k; a < k + arrays; ++a) {
                std::memcpy(out + a * out_distance, in + a * in_distance, plan.size * sizeof(R));
            }
            run_many(*plan.half, out + k * out_distance, arrays, out_distance, FFT_FORWARD, threads);
        }
        for (std::size_t a = k; a < k + arrays; ++a) plan.routines().split_forward(plan.split, out + a * out_distance, plan.size / 2);
    }
}

template <class R>
void inverse_arrays(const Plan<R>& plan, const ComplexOf<R>* in, std::size_t in_distance, R* out,
                    std::size_t out_distance, std::size_t first, std::size_t n, unsigned threads) {
    const std::size_t chunk = real_chunk(plan), half = plan.size / 2;
    for (std::size_t k = first; k < first + n; k += chunk) {
        const std::size_t arrays = std::min(chunk, first + n - k);
        // The reals' memory holds the N/2 complex values of Z, then of z.
        for (std::size_t a = k; a < k + arrays; ++a) {
            plan.routines().split_inverse(plan.split, in + a * in_distance, reinterpret_cast<ComplexOf<R>*>(out + a * out_distance),
                                       half);
        }
        if (out_distance % 2 == 0) {
            run_many(*plan.half, reinterpret_cast<ComplexOf<R>*>(out + k * out_distance), arrays, out_distance / 2,
                     FFT_INVERSE, threads);
        } else {
            // Arrays an odd number of reals apart are no batch of complex values.
            for (std::size_t a = k; a < k + arrays; ++a) {
                run_many(*plan.half, reinterpret_cast<ComplexOf<R>*>(out + a * out_distance), 1, half, FFT_INVERSE, threads);
            }
        }
    }
}

}  // namespace

template <class R>
bool run_real_forward(const Plan<R>& plan, const R* in, std::size_t in_distance, ComplexOf<R>* out,
                      std::size_t out_distance, std::size_t count, unsigned threads) {
    if (count == 0) return true;
    threads = threads_for(threads);
    // Any other, an array at a time in room of its own.
    if (const std::size_t room = plan.kind->room_size(plan); room != 0) {
        return for_each_part_with_room<R>(plan.size, count, threads, room, [&](std::size_t first, std::size_t n, ComplexOf<R>* at) {
            for (std::size_t k = first; k < first + n; ++k) {
                plan.kind->real_forward_in(plan, in + k * in_distance, out + k * out_distance, at);
            }
        });
    }
    if (shares_each(plan, count, threads)) {
        for (std::size_t k = 0; k < count; ++k) forward_arrays(plan, in, in_distance, out, out_distance, k, 1, threads);
        return true;
    }
    for_each_part_of(plan, count, threads, [&](std::size_t first, std::size_t n) {
        forward_arrays(plan, in, in_distance, out, out_distance, first, n, 1);
    });
    return true;
}

template <class R>
bool run_real_inverse(const Plan<R>& plan, const ComplexOf<R>* in, std::size_t in_distance, R* out,
                      std::size_t out_distance, std::size_t count, unsigned threads) {
    if (count == 0) return true;
    threads = threads_for(threads);
    if (const std::size_t room = plan.kind->room_size(plan); room != 0) {
        return for_each_part_with_room<R>(plan.size, count, threads, room, [&](std::size_t first, std::size_t n, ComplexOf<R>* at) {
            for (std::size_t k = first; k < first + n; ++k) {
                plan.kind->real_inverse_in(plan, in + k * in_distance, out + k * out_distance, at);
            }
        });
    }
    if (shares_each(plan, count, threads)) {
        for (std::size_t k = 0; k < count; ++k) inverse_arrays(plan, in, in_distance, out, out_distance, k, 1, threads);
        return true;
    }
    for_each_part_of(plan, count, threads, [&](std::size_t first, std::size_t n) {
        inverse_arrays(plan, in, in_distance, out, out_distance, first, n, 1);
    });
    return true;
}

#define FFTDEMO_EXECUTE(R)                                                                                       \
    template void run(const Plan<R>&, ComplexOf<R>*, int);                                                     \
    template void run_from(const Plan<R>&, const ComplexOf<R>*, ComplexOf<R>*, int);                           \
    template bool run_many(const Plan<R>&, ComplexOf<R>*, std::size_t, std::size_t, int, unsigned);            \
    template bool run_real_forward(const Plan<R>&, const R*, std::size_t, ComplexOf<R>*, std::size_t, std::size_t, \
                                   unsigned);                                                                  \
    template bool run_real_inverse(const Plan<R>&, const ComplexOf<R>*, std::size_t, R*, std::size_t, std::size_t, \
                                   unsigned);
FFTDEMO_EXECUTE(double)
FFTDEMO_EXECUTE(float)
#undef FFTDEMO_EXECUTE

}  // namespace transform_execute
