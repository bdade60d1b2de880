// SPDX-License-Identifier: MIT
// The pencils: a volume over a grid of R x C processes, process (r, c) =
// rank r * C + c holding block r of the first axis (of ceil(n0 / R)),
// block c of the second (of ceil(n1 / C)) and all of the third, laid out
// [i0][i1][k]. A transform runs the single-process grid's axes in its
// order: the rows on the process's own values; the second axis within the
// process's row of the grid, plane by plane, each plane of its first axis
// a slab over the C processes of the row (slabs.h: planes of the second
// axis, columns of the third); and the first axis within its column, the
// process's pencils a slab over the R processes of the column (planes of
// the first axis, columns of its block of the second).
#include <algorithm>
#include <climits>
#include <cstring>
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

struct Pencils {
    MPI_Comm comm = MPI_COMM_NULL;
    // The processes of the same r, ranked by c, and of the same c, by r.
    MPI_Comm across = MPI_COMM_NULL, down = MPI_COMM_NULL;
    std::size_t r = 0, c = 0;
    std::size_t dims[3] = {};
    bool real = false;
    // The complex values of a row: n2, or n2 / 2 + 1 with real input.
    std::size_t inner = 0;
    // The second axis's slabs within a row of the grid, and the first
    // axis's within a column.
    Slabs second, first;
    fftdemo_plan* rows = nullptr;  // the rows' 1-D transform, complex or real
    fftdemo_plan* plan1 = nullptr;
    fftdemo_plan* plan0 = nullptr;
    // The room of the exchanges, a plane of the second axis's, and for a
    // real inverse out of place a copy of its input; had at the first call
    // that needs them, and kept.
    Values room, plane, copy;

    std::size_t count0() const { return first.count0(r); }
    std::size_t count1() const { return second.count0(c); }
    std::size_t values() const { return first.values(r); }
    std::size_t rows_count() const { return count0() * count1(); }
};

void release(void* state);

int begin_call(Pencils& s, int status, std::size_t count, int direction, bool with_copy) {
    status = agree(s.comm, status, {static_cast<long long>(count), direction});
    if (status != FFTDEMO_OK || count == 0) return status;
    const bool had = have(s.room, std::max(s.values(), s.second.values(s.c))) && have(s.plane, s.second.values(s.c)) &&
                     (!with_copy || have(s.copy, s.values()));
    return agree(s.comm, had ? FFTDEMO_OK : FFTDEMO_ERROR_MEMORY, {});
}

// The second axis of each of the process's planes [i1][k], within its row
// of the grid: of one process, its columns where they lie.
int run_second_axis(const Pencils& s, fftdemo_complex* data, int direction, unsigned threads) {
    const std::size_t values = s.count1() * s.inner;
    const Exchange exchange{s.across, s.c, s.second};
    int status = FFTDEMO_OK;
    for (std::size_t p = 0; p < s.count0(); ++p) {
        fftdemo_complex* const at = data + p * values;
        if (s.second.processes == 1) {
            status = worse(status, fftdemo_transform_columns(s.plan1, at, s.inner, direction, threads));
            continue;
        }
        std::memcpy(s.plane.get(), at, values * sizeof(fftdemo_complex));
        to_columns(exchange, s.plane.get(), s.room.get());
        status = worse(status, fftdemo_transform_columns(s.plan1, s.plane.get(), s.second.count1(s.c), direction,
                                                         threads));
        to_planes(exchange, s.plane.get(), s.room.get());
        std::memcpy(at, s.plane.get(), values * sizeof(fftdemo_complex));
    }
    return status;
}

// The first axis, within the process's column of the grid.
int run_first_axis(const Pencils& s, fftdemo_complex* data, int direction, unsigned threads) {
    const Exchange exchange{s.down, s.r, s.first};
    to_columns(exchange, data, s.room.get());
    const int status =
        fftdemo_transform_columns(s.plan0, data, s.first.count1(s.r) * s.inner, direction, threads);
    to_planes(exchange, data, s.room.get());
    return status;
}

int transform(void* state, int status, fftdemo_complex* data, size_t count, size_t distance, int direction,
              unsigned threads) {
    Pencils& s = *static_cast<Pencils*>(state);
    status = begin_call(s, status, count, direction, false);
    if (status != FFTDEMO_OK || count == 0) return status;
    int local = FFTDEMO_OK;
    for (std::size_t k = 0; k < count; ++k) {
        fftdemo_complex* const array = data + k * distance;
        local = worse(local, fftdemo_transform_many(s.rows, array, s.rows_count(), s.inner, direction, threads));
        local = worse(local, run_second_axis(s, array, direction, threads));
        local = worse(local, run_first_axis(s, array, direction, threads));
    }
    return agree(s.comm, local, {});
}

int real_forward(void* state, int status, const double* in, size_t in_distance, fftdemo_complex* out,
                 size_t out_distance, size_t count, unsigned threads) {
    Pencils& s = *static_cast<Pencils*>(state);
    status = begin_call(s, status, count, FFTDEMO_FORWARD, false);
    if (status != FFTDEMO_OK || count == 0) return status;
    int local = FFTDEMO_OK;
    for (std::size_t k = 0; k < count; ++k) {
        const double* const from = in + k * in_distance;
        fftdemo_complex* const array = out + k * out_distance;
        // In place, each row of reals is at the start of its row of values.
        const bool in_place = static_cast<const void*>(from) == array;
        local = worse(local, fftdemo_real_forward_many(s.rows, from, in_place ? 2 * s.inner : s.dims[2], array,
                                                       s.inner, s.rows_count(), threads));
        local = worse(local, run_second_axis(s, array, FFTDEMO_FORWARD, threads));
        local = worse(local, run_first_axis(s, array, FFTDEMO_FORWARD, threads));
    }
    return agree(s.comm, local, {});
}

int real_inverse(void* state, int status, const fftdemo_complex* in, size_t in_distance, double* out,
                 size_t out_distance, size_t count, unsigned threads) {
    Pencils& s = *static_cast<Pencils*>(state);
    const bool in_place = static_cast<const void*>(in) == out;
    status = begin_call(s, status, count, FFTDEMO_INVERSE, !in_place);
    if (status != FFTDEMO_OK || count == 0) return status;
    int local = FFTDEMO_OK;
    for (std::size_t k = 0; k < count; ++k) {
        fftdemo_complex* array = const_cast<fftdemo_complex*>(in + k * in_distance);
        double* const to = out + k * out_distance;
        if (!in_place) {
            std::memcpy(s.copy.get(), array, s.rows_count() * s.inner * sizeof(fftdemo_complex));
            array = s.copy.get();
        }
        local = worse(local, run_second_axis(s, array, FFTDEMO_INVERSE, threads));
        local = worse(local, run_first_axis(s, array, FFTDEMO_INVERSE, threads));
        local = worse(local, fftdemo_real_inverse_many(s.rows, array, s.inner, to, in_place ? 2 * s.inner : s.dims[2],
                                                       s.rows_count(), threads));
    }
    return agree(s.comm, local, {});
}

int make_plans(Pencils& s) {
    int status = s.real ? fftdemo_plan_create_real(&s.rows, s.dims[2]) : fftdemo_plan_create(&s.rows, s.dims[2]);
    status = worse(status, fftdemo_plan_create(&s.plan1, s.dims[1]));
    return worse(status, fftdemo_plan_create(&s.plan0, s.dims[0]));
}

int create(fftdemo_plan** plan, const std::size_t* dims, int rows, int columns, MPI_Comm comm, bool real) {
    if (plan != nullptr) *plan = nullptr;
    if (!usable(comm)) return FFTDEMO_ERROR_ARGUMENT;
    int processes = 0, me = 0;
    MPI_Comm_size(comm, &processes);
    MPI_Comm_rank(comm, &me);
    std::size_t given[3] = {};
    int status = FFTDEMO_OK;
    if (plan == nullptr || dims == nullptr || rows < 1 || columns < 1 ||
        static_cast<long long>(rows) * columns != processes) {
        status = FFTDEMO_ERROR_ARGUMENT;
    } else {
        std::memcpy(given, dims, sizeof given);
        status = dims_status(3, given);
    }
    status = agree(comm, status,
                   {real, rows, columns, static_cast<long long>(given[0]), static_cast<long long>(given[1]),
                    static_cast<long long>(given[2])});
    if (status != FFTDEMO_OK) return status;
    const std::size_t inner = real ? given[2] / 2 + 1 : given[2];
    // The second axis's slabs: planes of it, of `inner` values each.
    const std::size_t second_dims[2] = {given[1], inner};
    const Slabs second = slabs_of(2, second_dims, false, static_cast<std::size_t>(columns));
    const std::size_t r = static_cast<std::size_t>(me / columns), c = static_cast<std::size_t>(me % columns);
    // The first axis's: planes of it, of the process's block of the second.
    const std::size_t first_dims[3] = {given[0], second.count0(c), inner};
    const Slabs first = slabs_of(3, first_dims, false, static_cast<std::size_t>(rows));
    // Process 0 of a row or column has the most of each layout; every
    // process checks its own, and they agree.
    status = first.largest_message() > INT_MAX || first.values(0) > INT_MAX || second.largest_message() > INT_MAX ||
                     second.values(0) > INT_MAX
                 ? FFTDEMO_ERROR_SIZE
                 : FFTDEMO_OK;
    status = agree(comm, status, {});
    if (status != FFTDEMO_OK) return status;

    MPI_Comm own = MPI_COMM_NULL, across = MPI_COMM_NULL, down = MPI_COMM_NULL;
    MPI_Comm_dup(comm, &own);
    MPI_Comm_split(own, static_cast<int>(r), static_cast<int>(c), &across);
    MPI_Comm_split(own, static_cast<int>(c), static_cast<int>(r), &down);
    Pencils* const state = new (std::nothrow) Pencils;
    if (state == nullptr) {
        agree(own, FFTDEMO_ERROR_MEMORY, {});
        MPI_Comm_free(&across);
        MPI_Comm_free(&down);
        MPI_Comm_free(&own);
        return FFTDEMO_ERROR_MEMORY;
    }
    state->comm = own;
    state->across = across;
    state->down = down;
    state->r = r;
    state->c = c;
    std::memcpy(state->dims, given, sizeof given);
    state->real = real;
    state->inner = inner;
    state->second = second;
    state->first = first;
    fftdemo_delegate delegate{};
    delegate.real_size = real ? std::max<std::size_t>(1, state->rows_count() * given[2]) : 0;
    delegate.complex_size = state->values();
    delegate.transform = real ? nullptr : transform;
    delegate.real_forward = real ? real_forward : nullptr;
    delegate.real_inverse = real ? real_inverse : nullptr;
    delegate.release = release;
    return finish_plan(plan, own, make_plans(*state), delegate, state);
}

void release(void* state) {
    auto* const s = static_cast<Pencils*>(state);
    fftdemo_plan_destroy(s->rows);
    fftdemo_plan_destroy(s->plan1);
    fftdemo_plan_destroy(s->plan0);
    int finalized = 0;
    MPI_Finalized(&finalized);
    if (finalized == 0) {
        MPI_Comm_free(&s->across);
        MPI_Comm_free(&s->down);
        MPI_Comm_free(&s->comm);
    }
    delete s;
}

const Pencils* pencils_of(const fftdemo_plan* plan) {
    void* state = nullptr;
    const fftdemo_delegate* const delegate = fftdemo_plan_delegate(plan, &state);
    return delegate != nullptr && delegate->release == release ? static_cast<const Pencils*>(state) : nullptr;
}

}  // namespace

}  // namespace fftdemo_mpi

int fftdemo_mpi_plan_create_pencils(fftdemo_plan** plan, const size_t dims[3], int rows, int columns,
                                    MPI_Comm comm) {
    return fftdemo_mpi::create(plan, dims, rows, columns, comm, false);
}

int fftdemo_mpi_plan_create_pencils_real(fftdemo_plan** plan, const size_t dims[3], int rows, int columns,
                                         MPI_Comm comm) {
    return fftdemo_mpi::create(plan, dims, rows, columns, comm, true);
}

int fftdemo_mpi_local_pencil(const fftdemo_plan* plan, size_t first[3], size_t count[3], size_t* local_values) {
    if (first == nullptr || count == nullptr || local_values == nullptr) return FFTDEMO_ERROR_ARGUMENT;
    if (const fftdemo_mpi::Pencils* const s = fftdemo_mpi::pencils_of(plan)) {
        first[0] = s->first.first0(s->r);
        first[1] = s->second.first0(s->c);
        first[2] = 0;
        count[0] = s->count0();
        count[1] = s->count1();
        count[2] = s->dims[2];
        *local_values = s->values();
        return FFTDEMO_OK;
    }
    // A slab is a pencil of every index of the other axes.
    std::size_t dims[3] = {};
    if (!fftdemo_mpi::slab_dims(plan, dims)) return FFTDEMO_ERROR_ARGUMENT;
    fftdemo_mpi_local_size(plan, &first[0], &count[0], local_values);
    first[1] = first[2] = 0;
    count[1] = dims[1];
    count[2] = dims[2];
    return FFTDEMO_OK;
}
