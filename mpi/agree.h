// SPDX-License-Identifier: MIT
// What the processes of a distributed plan agree on before any value moves,
// and the checks of what each passes.
#pragma once

#include <mpi.h>

#include <cstddef>
#include <initializer_list>

#include "fftdemo_delegate.h"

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

// The end of a distributed plan's creation, on every process at once: the
// plan of `delegate` and `state` in *plan where every process has made its
// local plans (`status`) and its delegated plan; otherwise the agreed
// status, with the state released by delegate.release on every process.
int finish_plan(fftdemo_plan** plan, MPI_Comm comm, int status, const fftdemo_delegate& delegate, void* state);

// The worse of two statuses.
inline int worse(int a, int b) { return a > b ? a : b; }

}  // namespace fftdemo_mpi
