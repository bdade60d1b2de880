// SPDX-License-Identifier: MIT
// Process p sends process q the block of its planes that falls in q's
// indices of the second axis, [i0][j1][k], and the blocks arrive in the
// order of their senders; each side packs or unpacks its blocks so that the
// columns of the first axis are contiguous, [j1][k][i0].
#include "mpi/exchange.h"

#include <cstring>
#include <vector>

namespace fftdemo_mpi {

namespace {

// Counts and displacements of one MPI_Alltoallv, in values.
struct Counts {
    std::vector<int> counts, displacements;
    explicit Counts(std::size_t processes) : counts(processes), displacements(processes) {}
    void set(std::size_t p, std::size_t count, std::size_t at) {
        counts[p] = static_cast<int>(count);
        displacements[p] = static_cast<int>(at);
    }
};

// The counts of the planes' side: to process q, our planes of q's indices.
Counts plane_counts(const Exchange& e) {
    Counts c(e.slabs.processes);
    std::size_t at = 0;
    for (std::size_t q = 0; q < e.slabs.processes; ++q) {
        const std::size_t count = e.slabs.count0(e.me) * e.slabs.count1(q) * e.slabs.inner;
        c.set(q, count, at);
        at += count;
    }
    return c;
}

// The counts of the columns' side: from process p, its planes of our indices.
Counts column_counts(const Exchange& e) {
    Counts c(e.slabs.processes);
    std::size_t at = 0;
    for (std::size_t p = 0; p < e.slabs.processes; ++p) {
        const std::size_t count = e.slabs.count0(p) * e.slabs.count1(e.me) * e.slabs.inner;
        c.set(p, count, at);
        at += count;
    }
    return c;
}

void all_to_all(const Exchange& e, const fftdemo_complex* send, const Counts& sent, fftdemo_complex* receive,
                const Counts& received) {
    MPI_Alltoallv(send, sent.counts.data(), sent.displacements.data(), MPI_C_DOUBLE_COMPLEX, receive,
                  received.counts.data(), received.displacements.data(), MPI_C_DOUBLE_COMPLEX, e.comm);
}

// Each block of the planes' side, [i0][j1][k] of q's j1, to or from our
// planes [i0][i1][k]: `to_blocks` packs, otherwise unpacks.
void move_planes(const Exchange& e, fftdemo_complex* planes, fftdemo_complex* blocks, bool to_blocks) {
    const Slabs& s = e.slabs;
    const std::size_t run = s.inner * sizeof(fftdemo_complex);
    fftdemo_complex* block = blocks;
    for (std::size_t q = 0; q < s.processes; ++q) {
        for (std::size_t i0 = 0; i0 < s.count0(e.me); ++i0) {
            for (std::size_t j1 = 0; j1 < s.count1(q); ++j1) {
                fftdemo_complex* const at = planes + (i0 * s.c1 + s.first1(q) + j1) * s.inner;
                std::memcpy(to_blocks ? block : at, to_blocks ? at : block, run);
                block += s.inner;
            }
        }
    }
}

// Each block of the columns' side, [i0][j1][k] of p's i0, to or from our
// columns [j1][k][i0]: `to_blocks` packs, otherwise unpacks.
void move_columns(const Exchange& e, fftdemo_complex* columns, fftdemo_complex* blocks, bool to_blocks) {
    const Slabs& s = e.slabs;
    fftdemo_complex* block = blocks;
    for (std::size_t p = 0; p < s.processes; ++p) {
        for (std::size_t i0 = s.first0(p); i0 < s.first0(p) + s.count0(p); ++i0) {
            for (std::size_t j1 = 0; j1 < s.count1(e.me); ++j1) {
                fftdemo_complex* const column = columns + j1 * s.inner * s.n0 + i0;
                for (std::size_t k = 0; k < s.inner; ++k) {
                    if (to_blocks) {
                        block[k] = column[k * s.n0];
                    } else {
                        column[k * s.n0] = block[k];
                    }
                }
                block += s.inner;
            }
        }
    }
}

}  // namespace

void to_columns(const Exchange& exchange, fftdemo_complex* data, fftdemo_complex* columns) {
    move_planes(exchange, data, columns, true);
    all_to_all(exchange, columns, plane_counts(exchange), data, column_counts(exchange));
    move_columns(exchange, columns, data, false);
}

void to_planes(const Exchange& exchange, fftdemo_complex* columns, fftdemo_complex* data) {
    move_columns(exchange, columns, data, true);
    all_to_all(exchange, data, column_counts(exchange), columns, plane_counts(exchange));
    move_planes(exchange, data, columns, false);
}

}  // namespace fftdemo_mpi
