// SPDX-License-Identifier: MIT
// The exchange between a distributed grid's two layouts (slabs.h): each
// process's planes to its columns and back, one MPI_Alltoallv each way,
// the values packed before it and unpacked after it. Every process of the
// communicator calls them at once. Both take the process's data and room
// of as many values (Slabs::values), and only move values.
#pragma once

#include <mpi.h>

#include <cstddef>

#include "fftdemo.h"
#include "mpi/slabs.h"

namespace fftdemo_mpi {

// The processes' parts of an exchange, in values of the complex type.
struct Exchange {
    MPI_Comm comm;
    std::size_t me;
    const Slabs& slabs;
};

// The planes at `data` to the columns, at `data` too, and back; `room`
// holds the blocks meanwhile.
void to_columns(const Exchange& exchange, fftdemo_complex* data, fftdemo_complex* room);
void to_planes(const Exchange& exchange, fftdemo_complex* data, fftdemo_complex* room);

}  // namespace fftdemo_mpi
