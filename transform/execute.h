// SPDX-License-Identifier: MIT
// The execute layer: the one room that decides how a plan's work is shared.
// It splits a batch among threads, splits one large transform's passes
// among them, and divides the inverse by N; it is the only caller of the
// thread pool, and every threshold of the sharing is here. The kernels
// compute the blocks of work that it hands them.
//
// Which thread runs which block never changes a result: every block is the
// same operations on the same values as in the transform alone on one
// thread, and only the order of independent blocks changes.
//
// Each is of both precisions, R double or float.
#pragma once

#include <cstddef>

#include "transform/ground.h"
#include "transform/plan.h"

namespace transform_execute {

// 1/N, by which an inverse is divided: exact for a plan of a power of two.
template <class R>
R reciprocal_of(const transform_plan::Plan<R>& plan) {
    return R(1) / static_cast<R>(plan.size);
}

// One transform of the plan at data, on the caller's thread: the kernel's
// unscaled transform with the sine of every twiddle multiplied by
// `direction`, then, for FFT_INVERSE, the division by N. Uses no heap.
template <class R>
void run(const transform_plan::Plan<R>& plan, ComplexOf<R>* data, int direction);

// The same transform of the values at source, left at data: as many values,
// which do not overlap them. Source is read once, by the first pass.
template <class R>
void run_from(const transform_plan::Plan<R>& plan, const ComplexOf<R>* source, ComplexOf<R>* data, int direction);

// The transforms of `count` arrays, the k-th at data + k * distance
// (distance at least N, and count * distance within a size_t), each with the
// bits of `run` alone, on up to `threads` threads (0: one per processor the
// process may run on). With threads of 1 it starts no thread. Needs no
// memory that could fail, and returns true: it is the entry of the kind of
// powers of two (kinds/power_of_two.cpp).
template <class R>
bool run_many(const transform_plan::Plan<R>& plan, ComplexOf<R>* data, std::size_t count, std::size_t distance, int direction,
              unsigned threads);

// The real-input transforms of `count` arrays of a 1-D real plan:
// forward, N reals at in + k * in_distance to N/2 + 1 complex values at
// out + k * out_distance; inverse, the other way, divided by N. Each array
// gets the bits of its transform alone, whatever the count and the
// threads; `in` is never written. The distances are at least the sizes,
// and the two sides do not overlap. A plan whose arrays need room runs each
// part of the batch in room of its own, and returns false, with nothing
// written, where that cannot be had; every other returns true.
template <class R>
bool run_real_forward(const transform_plan::Plan<R>& plan, const R* in, std::size_t in_distance, ComplexOf<R>* out,
                      std::size_t out_distance, std::size_t count, unsigned threads);
template <class R>
bool run_real_inverse(const transform_plan::Plan<R>& plan, const ComplexOf<R>* in, std::size_t in_distance, R* out,
                      std::size_t out_distance, std::size_t count, unsigned threads);

// The transforms of `count` arrays of a grid plan (grid.cpp), each the
// composition of the 1-D transforms along its axes, with their bits, the
// threads sharing each array in turn: complex ones in place,
// and real ones from N reals to their complex side's values and
// back, out of place, `in` never written, or in place, each row of reals in
// its row of complex values. False, with nothing touched, where the room
// for the columns (and for the real inverse out of place, a copy of an
// array) cannot be had.
template <class R>
bool run_grid(const transform_plan::Plan<R>& plan, ComplexOf<R>* data, std::size_t count, std::size_t distance, int direction,
              unsigned threads);
template <class R>
bool run_real_grid_forward(const transform_plan::Plan<R>& plan, const R* in, std::size_t in_distance, ComplexOf<R>* out,
                           std::size_t out_distance, std::size_t count, unsigned threads);
template <class R>
bool run_real_grid_inverse(const transform_plan::Plan<R>& plan, const ComplexOf<R>* in, std::size_t in_distance, R* out,
                           std::size_t out_distance, std::size_t count, unsigned threads);

// The transforms of the `columns` columns of N rows of that many values at
// data, with a complex 1-D plan, each with the bits of `run` on its values
// alone (grid.cpp, the grids' column pass); false, with nothing touched,
// where the room for its strips cannot be had.
template <class R>
bool run_columns(const transform_plan::Plan<R>& plan, ComplexOf<R>* data, std::size_t columns, int direction,
                 unsigned threads);

// One transform is shared among threads from this size up. Below, it fits
// the level-2 cache of one core, and waking other threads and sharing its
// passes costs more than it saves.
constexpr std::size_t SHARED_TRANSFORM_MIN_SIZE = std::size_t{1} << 18;

}  // namespace transform_execute
