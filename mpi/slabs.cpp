// SPDX-License-Identifier: MIT
#include "mpi/slabs.h"

#include <algorithm>

namespace fftdemo_mpi {

// The clamp to n keeps the subtraction in count_of from wrapping: 5 indices over 4 processes make
// blocks of 2, so process 3 starts at 5, not 6, and holds none.
std::size_t Slabs::first_of(std::size_t n, std::size_t p) const { return std::min(p * block(n), n); }

std::size_t Slabs::count_of(std::size_t n, std::size_t p) const {
    const std::size_t first = first_of(n, p);
    return std::min(block(n), n - first);
}

std::size_t Slabs::values(std::size_t p) const {
    // The exchange turns one layout into the other in the same array.
    return std::max<std::size_t>({plane_values(p), column_values(p), 1});
}

Slabs slabs_of(std::size_t rank, const std::size_t* dims, bool real, std::size_t processes) {
    Slabs slabs;
    slabs.processes = processes;
    slabs.n0 = dims[0];
    const std::size_t last = real ? dims[rank - 1] / 2 + 1 : dims[rank - 1];
    slabs.c1 = rank == 2 ? last : dims[1];
    slabs.inner = rank == 2 ? 1 : last;
    return slabs;
}

}  // namespace fftdemo_mpi
