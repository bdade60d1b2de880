// SPDX-License-Identifier: MIT
// The distributed plans: made by every process at once and agreed among
// them, then run as delegated plans (fftdemo_delegate.h), whose calls the
// processes agree on before any value moves.
//
// A transform is the single-process grid's, axis by axis in its order, each
// 1-D transform on the same values with the same plan:
//   complex:       the planes' axes (the rows, then the second axis of a
//                  volume) on each plane, then the first axis;
//   real forward:  the planes' real grid (the real rows, then the second
//                  axis), then the first axis;
//   real inverse:  the second axis of a volume, then the first axis, then
//                  the real rows.
// The first axis runs on whole columns, which the exchange brings together
// on one process (exchange.h).
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>

#include "fftdemo_delegate.h"
#include "fftdemo_mpi.h"
#include "mpi/agree.h"
#include "mpi/exchange.h"
#include "mpi/plans.h"
#include "mpi/room.h"
#include "mpi/slabs.h"

namespace fftdemo_mpi {

namespace {

struct State {
    MPI_Comm comm = MPI_COMM_NULL;
    std::size_t me = 0;
    std::size_t rank = 0;
    std::size_t dims[3] = {};
    bool real = false;
    Slabs slabs;
    // The plane's transform: of a 2-D grid a row (real or complex), of a
    // volume the 2-D grid of the last two axes (real or complex).
    fftdemo_plan* planes = nullptr;
    // The first axis's 1-D transform.
    fftdemo_plan* first = nullptr;
    // A real volume's inverse: the second axis's 1-D transform, and the
    // real rows', which it runs apart from each other.
    fftdemo_plan* middle = nullptr;
    fftdemo_plan* rows = nullptr;
    // The room of the exchange, and for a real inverse out of place a copy
    // of its input, which it never writes: had at the first call that needs
    // them, and kept, since the pages of memory new to the process cost
    // more than the exchange (4096 x 4096 on two processes: the planes took
    // 64 ms to the columns in new room, and 21 back).
    Values room, copy;

    Exchange exchange() const { return {comm, me, slabs}; }
    // The reals of one plane out of place, and its complex values.
    std::size_t plane_reals() const { return rank == 2 ? dims[1] : dims[1] * dims[2]; }
    std::size_t plane_values() const { return slabs.c1 * slabs.inner; }
    std::size_t local_planes() const { return slabs.count0(me); }
};

void release(void* state);

// Agrees on a call, and has its room: the agreed status.
int begin_call(State& s, int status, std::size_t count, int direction, bool with_copy) {
    status = agree(s.comm, status, {static_cast<long long>(count), direction});
    if (status != FFTDEMO_OK || count == 0) return status;
    const std::size_t values = s.slabs.values(s.me);
    const bool had = have(s.room, values) && (!with_copy || have(s.copy, values));
    return agree(s.comm, had ? FFTDEMO_OK : FFTDEMO_ERROR_MEMORY, {});
}

// The first axis of the planes at data, as columns.
int run_first_axis(const State& s, fftdemo_complex* data, fftdemo_complex* room, int direction, unsigned threads) {
    to_columns(s.exchange(), data, room);
    const int status =
        fftdemo_transform_columns(s.first, data, s.slabs.count1(s.me) * s.slabs.inner, direction, threads);
    to_planes(s.exchange(), data, room);
    return status;
}

int transform(void* state, int status, fftdemo_complex* data, size_t count, size_t distance, int direction,
              unsigned threads) {
    State& s = *static_cast<State*>(state);
    status = begin_call(s, status, count, direction, false);
    if (status != FFTDEMO_OK || count == 0) return status;
    int local = FFTDEMO_OK;
    for (std::size_t k = 0; k < count; ++k) {
        fftdemo_complex* const array = data + k * distance;
        local = worse(local,
                      fftdemo_transform_many(s.planes, array, s.local_planes(), s.plane_values(), direction, threads));
        local = worse(local, run_first_axis(s, array, s.room.get(), direction, threads));
    }
    return agree(s.comm, local, {});
}

int real_forward(void* state, int status, const double* in, size_t in_distance, fftdemo_complex* out,
                 size_t out_distance, size_t count, unsigned threads) {
    State& s = *static_cast<State*>(state);
    status = begin_call(s, status, count, FFTDEMO_FORWARD, false);
    if (status != FFTDEMO_OK || count == 0) return status;
    int local = FFTDEMO_OK;
    for (std::size_t k = 0; k < count; ++k) {
        const double* const from = in + k * in_distance;
        fftdemo_complex* const array = out + k * out_distance;
        // In place, each row of reals is at the start of its row of values.
        const bool in_place = static_cast<const void*>(from) == array;
        const std::size_t reals = in_place ? 2 * s.plane_values() : s.plane_reals();
        local = worse(local, fftdemo_real_forward_many(s.planes, from, reals, array, s.plane_values(),
                                                       s.local_planes(), threads));
        local = worse(local, run_first_axis(s, array, s.room.get(), FFTDEMO_FORWARD, threads));
    }
    return agree(s.comm, local, {});
}

// A real volume's second axis, inverse, on each plane [i1][k] at data: its
// columns.
int run_middle_axis(const State& s, fftdemo_complex* data, unsigned threads) {
    int status = FFTDEMO_OK;
    for (std::size_t p = 0; p < s.local_planes(); ++p) {
        status = worse(status, fftdemo_transform_columns(s.middle, data + p * s.plane_values(), s.slabs.inner,
                                                         FFTDEMO_INVERSE, threads));
    }
    return status;
}

int real_inverse(void* state, int status, const fftdemo_complex* in, size_t in_distance, double* out,
                 size_t out_distance, size_t count, unsigned threads) {
    State& s = *static_cast<State*>(state);
    const bool in_place = static_cast<const void*>(in) == out;
    status = begin_call(s, status, count, FFTDEMO_INVERSE, !in_place);
    if (status != FFTDEMO_OK || count == 0) return status;
    fftdemo_complex* const scratch = s.room.get();
    const std::size_t row = s.rank == 2 ? s.slabs.c1 : s.slabs.inner;
    const std::size_t rows = s.rank == 2 ? s.local_planes() : s.local_planes() * s.slabs.c1;
    const fftdemo_plan* const row_plan = s.rank == 2 ? s.planes : s.rows;
    int local = FFTDEMO_OK;
    for (std::size_t k = 0; k < count; ++k) {
        fftdemo_complex* array = const_cast<fftdemo_complex*>(in + k * in_distance);
        double* const to = out + k * out_distance;
        if (!in_place) {
            std::memcpy(s.copy.get(), array, s.local_planes() * s.plane_values() * sizeof(fftdemo_complex));
            array = s.copy.get();
        }
        if (s.rank == 3) local = worse(local, run_middle_axis(s, array, threads));
        local = worse(local, run_first_axis(s, array, scratch, FFTDEMO_INVERSE, threads));
        local = worse(local, fftdemo_real_inverse_many(row_plan, array, row, to, in_place ? 2 * row : s.dims[s.rank - 1],
                                                       rows, threads));
    }
    return agree(s.comm, local, {});
}

// The plans of the process's local transforms; the worst status of their
// creation.
int make_plans(State& s) {
    const std::size_t* const plane_dims = s.dims + 1;
    int status = FFTDEMO_OK;
    if (s.rank == 2) {
        status = s.real ? fftdemo_plan_create_real(&s.planes, s.dims[1]) : fftdemo_plan_create(&s.planes, s.dims[1]);
    } else {
        status = s.real ? fftdemo_plan_create_nd_real(&s.planes, 2, plane_dims) : fftdemo_plan_create_nd(&s.planes, 2, plane_dims);
        if (s.real) {
            status = worse(status, fftdemo_plan_create(&s.middle, s.dims[1]));
            status = worse(status, fftdemo_plan_create_real(&s.rows, s.dims[2]));
        }
    }
    return worse(status, fftdemo_plan_create(&s.first, s.dims[0]));
}

int create(fftdemo_plan** plan, std::size_t rank, const std::size_t* dims, MPI_Comm comm, bool real) {
    if (plan != nullptr) *plan = nullptr;
    if (!usable(comm)) return FFTDEMO_ERROR_ARGUMENT;
    std::size_t given[3] = {};
    int status = FFTDEMO_OK;
    if (plan == nullptr || dims == nullptr || rank < 2 || rank > 3) {
        status = FFTDEMO_ERROR_ARGUMENT;
    } else {
        std::memcpy(given, dims, rank * sizeof(std::size_t));
        status = dims_status(rank, given);
    }
    status = agree(comm, status,
                   {real, static_cast<long long>(rank), static_cast<long long>(given[0]),
                    static_cast<long long>(given[1]), static_cast<long long>(given[2])});
    if (status != FFTDEMO_OK) return status;
    int processes = 0, me = 0;
    MPI_Comm_size(comm, &processes);
    MPI_Comm_rank(comm, &me);
    const Slabs slabs = slabs_of(rank, given, real, static_cast<std::size_t>(processes));
    // Process 0 has the most of each layout.
    if (slabs.largest_message() > INT_MAX || slabs.values(0) > INT_MAX) return FFTDEMO_ERROR_SIZE;

    MPI_Comm own = MPI_COMM_NULL;
    MPI_Comm_dup(comm, &own);
    State* const state = new (std::nothrow) State;
    if (state == nullptr) {
        agree(own, FFTDEMO_ERROR_MEMORY, {});
        MPI_Comm_free(&own);
        return FFTDEMO_ERROR_MEMORY;
    }
    state->comm = own;
    state->me = static_cast<std::size_t>(me);
    state->rank = rank;
    std::memcpy(state->dims, given, sizeof given);
    state->real = real;
    state->slabs = slabs;
    fftdemo_delegate delegate{};
    delegate.real_size = real ? std::max<std::size_t>(1, state->local_planes() * state->plane_reals()) : 0;
    delegate.complex_size = slabs.values(state->me);
    delegate.transform = real ? nullptr : transform;
    delegate.real_forward = real ? real_forward : nullptr;
    delegate.real_inverse = real ? real_inverse : nullptr;
    delegate.release = release;
    return finish_plan(plan, own, make_plans(*state), delegate, state);
}

void release(void* state) {
    auto* const s = static_cast<State*>(state);
    fftdemo_plan_destroy(s->planes);
    fftdemo_plan_destroy(s->first);
    fftdemo_plan_destroy(s->middle);
    fftdemo_plan_destroy(s->rows);
    int finalized = 0;
    MPI_Finalized(&finalized);
    if (finalized == 0) MPI_Comm_free(&s->comm);
    delete s;
}

// The state of a distributed plan, or null for any other.
const State* state_of(const fftdemo_plan* plan) {
    void* state = nullptr;
    const fftdemo_delegate* const delegate = fftdemo_plan_delegate(plan, &state);
    return delegate != nullptr && delegate->release == release ? static_cast<const State*>(state) : nullptr;
}

}  // namespace

bool slab_dims(const fftdemo_plan* plan, std::size_t dims[3]) {
    const State* const s = state_of(plan);
    if (s == nullptr) return false;
    for (std::size_t a = 0; a < 3; ++a) dims[a] = a < s->rank ? s->dims[a] : 1;
    return true;
}

}  // namespace fftdemo_mpi

int fftdemo_mpi_plan_create_nd(fftdemo_plan** plan, size_t rank, const size_t* dims, MPI_Comm comm) {
    return fftdemo_mpi::create(plan, rank, dims, comm, false);
}

int fftdemo_mpi_plan_create_nd_real(fftdemo_plan** plan, size_t rank, const size_t* dims, MPI_Comm comm) {
    return fftdemo_mpi::create(plan, rank, dims, comm, true);
}

int fftdemo_mpi_local_size(const fftdemo_plan* plan, size_t* local_first, size_t* local_count, size_t* local_values) {
    const fftdemo_mpi::State* const s = fftdemo_mpi::state_of(plan);
    if (s == nullptr || local_first == nullptr || local_count == nullptr || local_values == nullptr) {
        return FFTDEMO_ERROR_ARGUMENT;
    }
    *local_first = s->slabs.first0(s->me);
    *local_count = s->slabs.count0(s->me);
    *local_values = s->slabs.values(s->me);
    return FFTDEMO_OK;
}
