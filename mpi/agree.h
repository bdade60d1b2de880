// SPDX-License-Identifier: MIT
// What the processes of a distributed plan agree on before any value moves,
// and the checks of what each passes.
#pragma once

#include <mpi.h>

#include <cstddef>
#include <initializer_list>

namespace fftdemo_mpi {

// The worst status among the processes' (the greatest), or
// FFTDEMO_ERROR_ARGUMENT where they passed different `same` values (at
// most seven). Every process of `comm` calls it at once.
int agree(MPI_Comm comm, int status, std::initializer_list<long long> same);

// Whether MPI runs and `comm` is a communicator, so that a call may use it.
bool usable(MPI_Comm comm);

// The status of a grid's dims, checked as the single-process grids check
// them, with the points after the first axis at most 2^30.
int dims_status(std::size_t rank, const std::size_t* dims);

// The worse of two statuses.
inline int worse(int a, int b) { return a > b ? a : b; }

}  // namespace fftdemo_mpi
