// SPDX-License-Identifier: MIT
// The slabs of a distributed grid: which planes of the first axis each
// process holds, and, in the exchange's other layout, which indices of the
// second axis of the complex side. Arithmetic only, with no MPI.
//
// The complex side of a grid n0 x n1 [x n2] is n0 x c1 x inner: complex,
// c1 = n1 and inner = n2 (1 for 2-D); with real input, the last dim is
// n_last / 2 + 1, so that a 2-D grid has c1 = n1 / 2 + 1 and inner 1, a
// 3-D one c1 = n1 and inner n2 / 2 + 1. Process p holds the planes
// [first0(p), first0(p) + count0(p)), in blocks of ceil(n0 / P), laid out
// [i0][i1][k]; in the other layout it holds [first1(p), first1(p) +
// count1(p)) of the second axis, in blocks of ceil(c1 / P), laid out
// [i0][j1][k]: n0 rows, each column a whole column of the first axis.
#pragma once

#include <cstddef>

namespace fftdemo_mpi {

struct Slabs {
    std::size_t n0 = 0, c1 = 0, inner = 0;
    std::size_t processes = 1;

    std::size_t first0(std::size_t p) const { return first_of(n0, p); }
    std::size_t count0(std::size_t p) const { return count_of(n0, p); }
    std::size_t first1(std::size_t p) const { return first_of(c1, p); }
    std::size_t count1(std::size_t p) const { return count_of(c1, p); }
    // The values of process p's planes, and those of its columns.
    std::size_t plane_values(std::size_t p) const { return count0(p) * c1 * inner; }
    std::size_t column_values(std::size_t p) const { return n0 * count1(p) * inner; }
    // What process p's data must hold: either layout, and at least one.
    std::size_t values(std::size_t p) const;
    // The most values that one process sends another.
    std::size_t largest_message() const { return block(n0) * block(c1) * inner; }

private:
    std::size_t block(std::size_t n) const { return (n + processes - 1) / processes; }
    std::size_t first_of(std::size_t n, std::size_t p) const;
    std::size_t count_of(std::size_t n, std::size_t p) const;
};

// The slabs of a grid of `rank` dims (2 or 3, each at least 1) among
// `processes`, complex or with real input.
Slabs slabs_of(std::size_t rank, const std::size_t* dims, bool real, std::size_t processes);

}  // namespace fftdemo_mpi
