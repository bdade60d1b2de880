// SPDX-License-Identifier: MIT
// Process p sends process q the block of its planes that falls in q's
// indices of the second axis, [i0][j1][k]. The blocks arrive in the order
// of their senders, which is the order of i0: together they are the
// columns' layout as they come, and go back from it as they are.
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

// The blocks of our planes [i0][i1][k] for each process q, [i0][j1][k] of
// q's j1, to or from `blocks`, one after another: `to_blocks` packs,
// otherwise unpacks. Each block's rows are runs of count1(q) * inner values.
void move_planes(const Exchange& e, fftdemo_complex* planes, fftdemo_complex* blocks, bool to_blocks) {
    const Slabs& s = e.slabs;
    fftdemo_complex* block = blocks;
    for (std::size_t q = 0; q < s.processes; ++q) {
        const std::size_t run = s.count1(q) * s.inner;
        for (std::size_t i0 = 0; i0 < s.count0(e.me); ++i0) {
            fftdemo_complex* const at = planes + (i0 * s.c1 + s.first1(q)) * s.inner;
            std::memcpy(to_blocks ? block : at, to_blocks ? at : block, run * sizeof(fftdemo_complex));
            block += run;
        }
    }
}

}  // namespace

void to_columns(const Exchange& exchange, fftdemo_complex* data, fftdemo_complex* room) {
    // One process's planes are its columns.
    if (exchange.slabs.processes == 1) return;
    move_planes(exchange, data, room, true);
    all_to_all(exchange, room, plane_counts(exchange), data, column_counts(exchange));
}

void to_planes(const Exchange& exchange, fftdemo_complex* data, fftdemo_complex* room) {
    if (exchange.slabs.processes == 1) return;
    all_to_all(exchange, data, column_counts(exchange), room, plane_counts(exchange));
    move_planes(exchange, data, room, false);
}

}  // namespace fftdemo_mpi
