// SPDX-License-Identifier: MIT
// What the slab plans (plan.cpp) tell the pencil plans (pencils.cpp).
#pragma once

#include <cstddef>

#include "fftdemo.h"

namespace fftdemo_mpi {

// The dims of a slab plan, dims[2] 1 for a 2-D grid; false for any other
// plan.
bool slab_dims(const fftdemo_plan* plan, std::size_t dims[3]);

}  // namespace fftdemo_mpi
