// SPDX-License-Identifier: MIT
// Where a distributed call's room comes from: std::malloc, which a test
// replaces to see a process that cannot have it.
#pragma once

#include <cstddef>

namespace fftdemo_mpi {

extern void* (*allocate)(std::size_t bytes);

}  // namespace fftdemo_mpi
