// SPDX-License-Identifier: MIT
// The batch of a kind whose arrays run in room of their own (kind.h's
// transform_in): its parts among the threads, each in the room had for it.
#pragma once

#include <cstddef>

#include "transform/ground.h"
#include "transform/kind.h"
#include "transform/plan.h"
#include "transform/sharing.h"

namespace transform_kinds {

// The complex transforms of `count` arrays of a plan whose kind runs in
// room, the k-th at data + k * distance, each part of the batch in room of
// its own; false, with the data untouched, where it cannot be had.
template <class R>
inline bool transform_in_rooms(const transform_plan::Plan<R>& plan, ComplexOf<R>* data, std::size_t count, std::size_t distance,
                               int direction, unsigned threads) {
    return transform_execute::for_each_part_with_room<R>(plan.size, count, transform_execute::threads_for(threads),
                                                      plan.kind->room_size(plan),
                                   [&](std::size_t first, std::size_t n, ComplexOf<R>* room) {
                                       for (std::size_t k = first; k < first + n; ++k) {
                                           plan.kind->transform_in(plan, data + k * distance, direction, room);
                                       }
                                   });
}

}  // namespace transform_kinds
