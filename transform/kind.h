// SPDX-License-Identifier: MIT
// The kinds of plan, as one table of entries: each kind is a file of this
// directory, which says what its plans run. The C interface calls an entry
// of the plan's kind; an entry that a kind lacks is null, and the call is
// refused as an argument of the wrong kind.
//
// Each array of a call gets the bits of its transform alone, whatever the
// count and the threads. The distances are at least the sizes of their
// sides, every byte of a batch can be addressed, and the two sides of a real
// call do not overlap unless they are in place (c_interface.cpp checks it
// all before it calls an entry). An entry returns false, with the data
// untouched, where the memory it needs cannot be had.
#pragma once

#include <cstddef>

#include "transform/ground.h"
#include "transform/plan.h"

namespace transform_kinds {

// Every entry a kind lacks is null. A kind has its entries of each
// precision, R double or float, from the same code.
template <class R>
struct Kind {
    using Plan = transform_plan::Plan<R>;
    using Value = ComplexOf<R>;
    // The complex transforms of `count` arrays in place, the k-th at data +
    // k * distance, on up to `threads` threads (0: one per processor).
    bool (*transform)(const Plan& plan, Value* data, std::size_t count, std::size_t distance, int direction,
                      unsigned threads) = nullptr;
    // The real-input transforms: forward, `size` reals at in + k *
    // in_distance to complex_size values at out + k * out_distance; inverse,
    // the other way, divided by N.
    bool (*real_forward)(const Plan& plan, const R* in, std::size_t in_distance, Value* out,
                         std::size_t out_distance, std::size_t count, unsigned threads) = nullptr;
    bool (*real_inverse)(const Plan& plan, const Value* in, std::size_t in_distance, R* out,
                         std::size_t out_distance, std::size_t count, unsigned threads) = nullptr;
    // The complex values of one array: `size` for a complex kind, and for a
    // real one those of its complex side.
    std::size_t (*complex_size)(const Plan& plan) = nullptr;

    // The room, in complex values, that one array's transform needs on one
    // thread, with that of the plans it runs: 0 where it needs none. A
    // plan that runs others gets their room before it touches the data,
    // so that a call fails, where it fails, with the data untouched.
    std::size_t (*room_size)(const Plan& plan) = nullptr;
    // One array's transform on the caller's thread, in the room given of
    // room_size values: the bits of the entries above, with no memory of its
    // own, so that it cannot fail. A complex kind has the first, a 1-D real
    // one the other two.
    void (*transform_in)(const Plan& plan, Value* data, int direction, Value* room) = nullptr;
    void (*real_forward_in)(const Plan& plan, const R* in, Value* out, Value* room) = nullptr;
    void (*real_inverse_in)(const Plan& plan, const Value* in, R* out, Value* room) = nullptr;
    // A complex kind's transform_in of the values at in, left at out: as
    // many values, which do not overlap them. A kind that lacks it is a
    // copy and transform_in.
    void (*transform_from_in)(const Plan& plan, const Value* in, Value* out, int direction, Value* room) = nullptr;
};

// The complex values of a 1-D real plan's array: N/2 + 1, N/2 rounded down.
template <class R>
std::size_t half_spectrum_size(const transform_plan::Plan<R>& plan) { return plan.size / 2 + 1; }

// The kinds, each defined in the file of its name, whose plans alone take it:
//   POWER_OF_TWO  complex, 1-D, of 2^k points: passes of radix-2 stages
//   MIXED_RADIX   complex, 1-D, of a size whose prime factors are radices: a stage a factor
//   RADER         complex, 1-D, of a prime p whose p - 1 is one of those: a cyclic convolution
//   BLUESTEIN     complex, 1-D, of any other size: the chirp transform over a power of two
//   REAL          real input, 1-D, of an even size: a complex transform of half the size, and the split step
//   PRIME_REAL    real input, 1-D, of a prime size or one: the complex transform of the reals
//   ODD_REAL      real input, 1-D, of any other odd size: its sequences of a factor's stride, combined
//   GRID          complex, 2-D or 3-D: the 1-D transform along each axis
//   REAL_GRID     real input, 2-D or 3-D: the real one along the last axis, complex ones along the others

}  // namespace transform_kinds
