// SPDX-License-Identifier: MIT
// Run under mpirun: each process's part of every distributed transform
// against the same part of the single-process grid transform of the whole
// array, bit for bit, for grids of 2 and 3 dims (a plane alone, a line of
// planes, odd dims, dims the process count does not divide, more processes
// than planes), complex and real, forward and inverse, in place and not, on
// one thread and two; then the faults: calls that differ between the
// processes, and memory that one of them cannot have, each a status on
// every process rather than a hang.
#include <mpi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fftdemo.h"
#include "fftdemo_mpi.h"
#include "mpi/room.h"

// Values alike in every bit.
static bool operator==(const fftdemo_complex& a, const fftdemo_complex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

namespace {

// Both are set in main after MPI_Init and before any check runs; the Pencil constructor and
// check_faults read `processes` to shape their calls.
int me = 0, processes = 1;
// Each process counts for itself and main sums the counts, so one wrong status seen on four
// processes adds four failures.
int cases = 0, failures = 0;

// Counts a case and returns whether or not it held, so a process that sees a mismatch still goes
// on to the following calls that the other processes also make.
void check(bool ok, const char* what, const std::vector<std::size_t>& dims) {
    ++cases;
    if (ok) return;
    ++failures;
    std::fprintf(stderr, "distributed_check: process %d of %d: %s, dims", me, processes, what);
    for (const std::size_t d : dims) std::fprintf(stderr, " %zu", d);
    std::fprintf(stderr, "\n");
}

// The same pseudo-random value of index g on every process.
double value_at(std::size_t g, unsigned salt) {
    // Unsigned arithmetic wraps modulo 2^64, so every process derives the same bits from g and
    // salt with nothing sent between them.
    std::uint64_t x = (g + 1) * 0x9E3779B97F4A7C15ull + salt * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    // The shift leaves 53 bits, which a double holds exactly, and 9007199254740992 is 2^53: the
    // quotient lies in [0, 1) and the result in [-0.5, 0.5), with no rounding on the way.
    return static_cast<double>(x >> 11) / 9007199254740992.0 - 0.5;
}

// Value g takes indices 2g and 2g + 1, so real and imaginary parts come from different indices and
// no two values of an array share one.
std::vector<fftdemo_complex> complex_values(std::size_t count, unsigned salt) {
    std::vector<fftdemo_complex> values(count);
    for (std::size_t g = 0; g < count; ++g) values[g] = {value_at(2 * g, salt), value_at(2 * g + 1, salt)};
    return values;
}

// A process without planes compares zero bytes, perhaps from an empty vector whose data() is null;
// memcmp must not be given a null pointer even for a length of 0.
bool same_bits(const void* a, const void* b, std::size_t bytes) { return bytes == 0 || std::memcmp(a, b, bytes) == 0; }

// From 0 this is the whole grid, from 1 one plane: {4, 6, 8} gives 192 and 48. With nothing left
// to multiply it is 1.
std::size_t product(const std::vector<std::size_t>& dims, std::size_t from) {
    std::size_t p = 1;
    for (std::size_t a = from; a < dims.size(); ++a) p *= dims[a];
    return p;
}

// The distributed plan and this process's part.
struct Part {
    // Stays null if creation fails, which callers test before they use the other fields.
    fftdemo_plan* plan = nullptr;
    // The planes held here are first to first + count - 1. Buffers are sized by `values`, while
    // only count planes of them are filled and compared.
    std::size_t first = 0, count = 0, values = 0;
    // Every process of `comm` has to construct its Part at the same point in the run, since
    // creation compares the processes' arguments, as check_faults shows.
    Part(const std::vector<std::size_t>& dims, bool real, MPI_Comm comm = MPI_COMM_WORLD) {
        const int status = real ? fftdemo_mpi_plan_create_nd_real(&plan, dims.size(), dims.data(), comm)
                                : fftdemo_mpi_plan_create_nd(&plan, dims.size(), dims.data(), comm);
        check(status == FFTDEMO_OK, "the plan is made", dims);
        if (plan != nullptr) fftdemo_mpi_local_size(plan, &first, &count, &values);
    }
    ~Part() { fftdemo_plan_destroy(plan); }
    // The destructor destroys the plan, so a copy would destroy it a second time. As locals of the
    // check functions, Parts are also gone before main calls MPI_Finalize.
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;
};

// Each process computes the whole grid's transform by itself as the reference, then transforms
// only its own planes through the distributed plan and compares them with the same planes of the
// reference.
void check_complex(const std::vector<std::size_t>& dims, int direction, unsigned threads,
                   MPI_Comm comm = MPI_COMM_WORLD) {
    // Plane p starts at value p * plane: for {4, 6, 8} a part with first = 2 starts at value 96.
    const std::size_t plane = product(dims, 1), total = product(dims, 0);
    std::vector<fftdemo_complex> whole = complex_values(total, 1);
    fftdemo_plan* single = nullptr;
    fftdemo_plan_create_nd(&single, dims.size(), dims.data());
    std::vector<fftdemo_complex> expected = whole;
    fftdemo_transform(single, expected.data(), direction);
    fftdemo_plan_destroy(single);

    Part part(dims, false, comm);
    // The constructor has already counted the failure.
    if (part.plan == nullptr) return;
    // At least one value is required even of a process with no planes: its buffer is then not
    // empty and data() not null, and null data is an argument error for every process.
    check(fftdemo_plan_size(part.plan) == part.values && part.values >= 1, "the plan's size is its local values",
          dims);
    std::vector<fftdemo_complex> data(part.values);
    // Copies only the planes held here; anything in `data` beyond count * plane stays zero and is
    // left out of the comparison below.
    std::memcpy(data.data(), whole.data() + part.first * plane, part.count * plane * sizeof(fftdemo_complex));
    const int status = fftdemo_transform_many(part.plan, data.data(), 1, part.values, direction, threads);
    check(status == FFTDEMO_OK &&
              same_bits(data.data(), expected.data() + part.first * plane, part.count * plane * sizeof(fftdemo_complex)),
          direction == FFTDEMO_FORWARD ? "complex forward: the single process's bits"
                                       : "complex inverse: the single process's bits",
          dims);
}

// The reals of `rows` rows of `last` at `padded` values apart, each row at
// the start of its row of complex values where in place.
void place_reals(const double* reals, std::size_t rows, std::size_t last, double* to, std::size_t distance) {
    // Distances are in doubles. In place with last = 10, each row of 10 reals starts 12 doubles
    // after the one before, leaving two doubles of padding for the sixth complex value.
    for (std::size_t r = 0; r < rows; ++r) std::memcpy(to + r * distance, reals + r * last, last * sizeof(double));
}

// Runs forward and inverse independently: the inverse starts from fresh complex values rather than
// the forward result, so an error in one cannot hide or cause one in the other.
void check_real(const std::vector<std::size_t>& dims, bool in_place, unsigned threads) {
    // The spectrum of real input is conjugate symmetric along the last dim, so last / 2 + 1 values
    // a row suffice: 6 for a last dim of 10, 4 for 7.
    const std::size_t last = dims.back(), row = last / 2 + 1;
    const std::size_t plane_reals = product(dims, 1), total = product(dims, 0);
    // Dividing first is exact because `last` is a factor of both products: {4, 6, 8} has 48 reals
    // a plane and 48 / 8 * 5 = 30 complex values, 120 in all.
    const std::size_t plane_values = plane_reals / last * row, total_values = total / last * row;
    const std::size_t padded = in_place ? 2 * row : last;
    fftdemo_plan* single = nullptr;
    fftdemo_plan_create_nd_real(&single, dims.size(), dims.data());
    Part part(dims, true);
    // `single` is a bare pointer, unlike the plan in Part, so this early return has to destroy it
    // by hand.
    if (part.plan == nullptr) {
        fftdemo_plan_destroy(single);
        return;
    }
    // Rows of the last dim held here: two planes of {4, 6, 8} are 2 * 48 / 8 = 12 rows. In two
    // dims a plane is one row, and this equals part.count.
    const std::size_t rows = part.count * plane_reals / last;

    // Forward.
    std::vector<double> reals(total);
    for (std::size_t g = 0; g < total; ++g) reals[g] = value_at(g, 2);
    std::vector<fftdemo_complex> expected(total_values);
    fftdemo_real_forward(single, reals.data(), expected.data());
    std::vector<fftdemo_complex> out(part.values);
    // At least one double, so that a process with no rows still passes a pointer that is not null.
    // In place the vector is empty and unused.
    std::vector<double> in(in_place ? 0 : std::max<std::size_t>(1, rows * last));
    // In place the reals lie in the storage of `out`, two doubles to each complex value, and the
    // transform overwrites them with the spectrum.
    double* const from = in_place ? reinterpret_cast<double*>(out.data()) : in.data();
    place_reals(reals.data() + part.first * plane_reals, rows, last, from, padded);
    // The distance between real arrays counts doubles: in place an array spans all of `out`, which
    // is 2 * part.values of them.
    int status = fftdemo_real_forward_many(part.plan, from, in_place ? 2 * part.values : fftdemo_plan_size(part.plan),
                                           out.data(), part.values, 1, threads);
    check(status == FFTDEMO_OK && same_bits(out.data(), expected.data() + part.first * plane_values,
                                            part.count * plane_values * sizeof(fftdemo_complex)),
          in_place ? "real forward in place: the single process's bits" : "real forward: the single process's bits",
          dims);

    // Inverse, of any complex values.
    const std::vector<fftdemo_complex> spectrum = complex_values(total_values, 3);
    std::vector<double> expected_reals(total);
    fftdemo_real_inverse(single, spectrum.data(), expected_reals.data());
    std::vector<fftdemo_complex> given(part.values);
    std::memcpy(given.data(), spectrum.data() + part.first * plane_values,
                part.count * plane_values * sizeof(fftdemo_complex));
    // Taken before the call, for the check at the end that an out-of-place inverse leaves its
    // input alone.
    const std::vector<fftdemo_complex> kept = given;
    std::vector<double> result(in_place ? 0 : std::max<std::size_t>(1, rows * last));
    double* const to = in_place ? reinterpret_cast<double*>(given.data()) : result.data();
    status = fftdemo_real_inverse_many(part.plan, given.data(), part.values, to,
                                       in_place ? 2 * part.values : fftdemo_plan_size(part.plan), 1, threads);
    // Gathers the rows without their padding, so that one comparison against the contiguous
    // reference covers them and the padding's contents do not matter.
    std::vector<double> got(rows * last);
    for (std::size_t r = 0; r < rows; ++r) std::memcpy(got.data() + r * last, to + r * padded, last * sizeof(double));
    check(status == FFTDEMO_OK &&
              same_bits(got.data(), expected_reals.data() + part.first * plane_reals, got.size() * sizeof(double)),
          in_place ? "real inverse in place: the single process's bits" : "real inverse: the single process's bits",
          dims);
    // In place the reals have been written over `given`, so there is no input left to compare.
    if (!in_place) {
        check(same_bits(given.data(), kept.data(), kept.size() * sizeof(fftdemo_complex)),
              "real inverse out of place: its input kept", dims);
    }
    fftdemo_plan_destroy(single);
}

// Pencils: a process's block of rows, row (a, b) of the block at
// local + (a * count1 + b) * local_row, from or to the whole grid's rows.
struct Pencil {
    fftdemo_plan* plan = nullptr;
    // In the first two dims the block covers first[i] to first[i] + count[i] - 1; each row it
    // holds is whole along the third dim.
    std::size_t first[3] = {}, count[3] = {}, values = 0;
    // `rows` must divide `processes`, or the grid would not fill the communicator: 6 processes
    // with 4 rows would give 4 x 1, which is a grid of another size and refused.
    Pencil(const std::vector<std::size_t>& dims, int rows, bool real) {
        const int status = real ? fftdemo_mpi_plan_create_pencils_real(&plan, dims.data(), rows, processes / rows,
                                                                       MPI_COMM_WORLD)
                                : fftdemo_mpi_plan_create_pencils(&plan, dims.data(), rows, processes / rows,
                                                                  MPI_COMM_WORLD);
        check(status == FFTDEMO_OK, "the plan of pencils is made", dims);
        if (plan != nullptr) fftdemo_mpi_local_pencil(plan, first, count, &values);
    }
    ~Pencil() { fftdemo_plan_destroy(plan); }
    Pencil(const Pencil&) = delete;
    Pencil& operator=(const Pencil&) = delete;
    // whole_row and local_row are the distances between row starts, and `row` the length copied,
    // all in elements of T; they differ when the local rows are padded for an in-place real
    // transform.
    template <class T>
    void rows(T* whole, std::size_t n1, std::size_t whole_row, T* local, std::size_t local_row, std::size_t row,
              bool to_local) const {
        for (std::size_t a = 0; a < count[0]; ++a) {
            for (std::size_t b = 0; b < count[1]; ++b) {
                // With n1 = 6, rows of 8 and a block starting at (2, 3) with count[1] = 3, local
                // row (1, 0) is the grid's row 3 * 6 + 3 = 21, at element 168 of the whole and 24
                // of the block.
                T* const w = whole + ((first[0] + a) * n1 + first[1] + b) * whole_row;
                T* const l = local + (a * count[1] + b) * local_row;
                std::memcpy(to_local ? l : w, to_local ? w : l, row * sizeof(T));
            }
        }
    }
};

// Needs exactly three dims, and a `rows` that divides the number of processes. The references
// again come from a single-process plan on each process.
void check_pencils(const std::vector<std::size_t>& dims, int rows, unsigned threads) {
    const std::size_t n1 = dims[1], last = dims[2], half = last / 2 + 1, total = product(dims, 0);
    // Complex, both ways.
    for (const int direction : {FFTDEMO_FORWARD, FFTDEMO_INVERSE}) {
        std::vector<fftdemo_complex> whole = complex_values(total, 5);
        fftdemo_plan* single = nullptr;
        fftdemo_plan_create_nd(&single, 3, dims.data());
        std::vector<fftdemo_complex> expected = whole;
        fftdemo_transform(single, expected.data(), direction);
        fftdemo_plan_destroy(single);
        Pencil part(dims, rows, false);
        if (part.plan == nullptr) return;
        std::vector<fftdemo_complex> data(part.values), want(part.values);
        part.rows(whole.data(), n1, last, data.data(), last, last, true);
        // The reference goes through the same copying as the input, so both blocks have the same
        // layout and compare as one run of bytes.
        part.rows(expected.data(), n1, last, want.data(), last, last, true);
        const int status = fftdemo_transform_many(part.plan, data.data(), 1, part.values, direction, threads);
        // The 16 is the size in bytes of one complex value, a pair of doubles.
        check(status == FFTDEMO_OK && same_bits(data.data(), want.data(), part.count[0] * part.count[1] * last * 16),
              direction == FFTDEMO_FORWARD ? "pencils, complex forward: the single process's bits"
                                           : "pencils, complex inverse: the single process's bits",
              dims);
    }
    // Real, out of place and in place, both ways.
    fftdemo_plan* single = nullptr;
    // Both references are computed once for the two passes of the loop below, and the plan is
    // destroyed before it, so the early return there has nothing to free.
    fftdemo_plan_create_nd_real(&single, 3, dims.data());
    std::vector<double> reals(total);
    for (std::size_t g = 0; g < total; ++g) reals[g] = value_at(g, 6);
    std::vector<fftdemo_complex> spectrum(total / last * half);
    fftdemo_real_forward(single, reals.data(), spectrum.data());
    const std::vector<fftdemo_complex> given = complex_values(total / last * half, 7);
    std::vector<double> back(total);
    fftdemo_real_inverse(single, given.data(), back.data());
    fftdemo_plan_destroy(single);
    for (const bool in_place : {false, true}) {
        Pencil part(dims, rows, true);
        if (part.plan == nullptr) return;
        const std::size_t n = part.count[0] * part.count[1];
        const std::size_t padded = in_place ? 2 * half : last;
        std::vector<fftdemo_complex> out(part.values), want(part.values);
        std::vector<double> in(std::max<std::size_t>(1, n * last));
        // Taking the address of out[0] relies on part.values being at least 1, even for a process
        // whose block has no rows.
        double* const from = in_place ? &out[0].re : in.data();
        // Rows of `last` reals are set `padded` doubles apart; the spectrum's rows of `half`
        // values on the next line have no gaps.
        part.rows(reals.data(), n1, last, from, padded, last, true);
        part.rows(spectrum.data(), n1, half, want.data(), half, half, true);
        int status = fftdemo_real_forward_many(part.plan, from, in_place ? 2 * part.values : fftdemo_plan_size(part.plan),
                                               out.data(), part.values, 1, threads);
        check(status == FFTDEMO_OK && same_bits(out.data(), want.data(), n * half * 16),
              in_place ? "pencils, real forward in place: the single process's bits"
                       : "pencils, real forward: the single process's bits",
              dims);
        std::vector<fftdemo_complex> values(part.values);
        // rows() takes both sides as writable pointers because it can copy either way; with
        // to_local true it only reads `given`, so the cast is harmless.
        part.rows(const_cast<fftdemo_complex*>(given.data()), n1, half, values.data(), half, half, true);
        std::vector<double> result(std::max<std::size_t>(1, n * last)), got(n * last), expected(n * last);
        double* const to = in_place ? &values[0].re : result.data();
        status = fftdemo_real_inverse_many(part.plan, values.data(), part.values, to,
                                           in_place ? 2 * part.values : fftdemo_plan_size(part.plan), 1, threads);
        for (std::size_t r = 0; r < n; ++r) std::memcpy(&got[r * last], to + r * padded, last * sizeof(double));
        part.rows(back.data(), n1, last, expected.data(), last, last, true);
        check(status == FFTDEMO_OK && same_bits(got.data(), expected.data(), got.size() * sizeof(double)),
              in_place ? "pencils, real inverse in place: the single process's bits"
                       : "pencils, real inverse: the single process's bits",
              dims);
    }
}

void check_shapes() {
    // A first dim of 1, 2 or 3 leaves some processes without planes once there are more processes
    // than that; a last dim of 1 gives rows of one real, padded to two in place.
    const std::vector<std::vector<std::size_t>> shapes = {
        {1, 8}, {8, 1}, {6, 10}, {16, 16}, {5, 7}, {9, 12}, {3, 2}, {32, 24},
        {4, 6, 8}, {3, 5, 7}, {1, 4, 4}, {8, 1, 3}, {2, 3, 1}, {7, 4, 6}, {16, 8, 10},
    };
    for (const auto& dims : shapes) {
        // Every process walks the shapes, threads and kinds in the same order, which the
        // distributed calls need in order to meet.
        for (const unsigned threads : {1u, 2u}) {
            check_complex(dims, FFTDEMO_FORWARD, threads);
            check_complex(dims, FFTDEMO_INVERSE, threads);
            check_real(dims, false, threads);
            check_real(dims, true, threads);
        }
    }
    // Pencils on every grid of processes.
    for (const auto& dims : shapes) {
        if (dims.size() != 3) continue;
        // Takes each divisor of the process count as the number of rows: 6 processes are tried as
        // 1 x 6, 2 x 3, 3 x 2 and 6 x 1.
        for (int rows = 1; rows <= processes; ++rows) {
            if (processes % rows == 0) check_pencils(dims, rows, rows == 1 ? 2 : 1);
        }
    }
    // A communicator of one process: the single-process transform itself.
    check_complex({6, 10}, FFTDEMO_FORWARD, 1, MPI_COMM_SELF);
    // Here each process is alone in its communicator and its part is the whole grid, so these two
    // calls wait for no other process.
    check_complex({4, 6, 8}, FFTDEMO_INVERSE, 2, MPI_COMM_SELF);
}

// Has malloc's signature, so that it can stand in for it in fftdemo_mpi::allocate.
void* no_memory(std::size_t) { return nullptr; }

void check_faults() {
    const std::vector<std::size_t> dims = {6, 10};
    // The last process makes the deviating call. Run alone it is also the only one, so nothing
    // differs and the checks on disagreement expect success instead.
    const bool last = me == processes - 1;
    fftdemo_plan* plan = nullptr;
    // Other dims, another kind, another rank on one process.
    std::vector<std::size_t> other = dims;
    if (last) other[1] = 12;
    int status = fftdemo_mpi_plan_create_nd(&plan, 2, other.data(), MPI_COMM_WORLD);
    // The conditional binds more loosely than &&, so the null plan is required only in the case of
    // several processes.
    check(processes == 1 ? status == FFTDEMO_OK : status == FFTDEMO_ERROR_ARGUMENT && plan == nullptr,
          "other dims on one process: an argument error on every one", dims);
    // Run alone, the call above made a real plan, which has to go before the next creation
    // overwrites the pointer.
    fftdemo_plan_destroy(plan);
    status = last ? fftdemo_mpi_plan_create_nd_real(&plan, 2, dims.data(), MPI_COMM_WORLD)
                  : fftdemo_mpi_plan_create_nd(&plan, 2, dims.data(), MPI_COMM_WORLD);
    check(processes == 1 ? status == FFTDEMO_OK : status == FFTDEMO_ERROR_ARGUMENT && plan == nullptr,
          "another kind on one process: an argument error on every one", dims);
    fftdemo_plan_destroy(plan);
    const std::size_t volume[3] = {6, 10, 4};
    // The first two entries of `volume` equal `dims`, so the processes disagree in the rank and in
    // nothing else that they both pass.
    status = fftdemo_mpi_plan_create_nd(&plan, last ? 3 : 2, volume, MPI_COMM_WORLD);
    check(processes == 1 ? status == FFTDEMO_OK : status == FFTDEMO_ERROR_ARGUMENT && plan == nullptr,
          "another rank on one process: an argument error on every one", dims);
    fftdemo_plan_destroy(plan);
    const std::size_t zero[2] = {6, 0};
    // Run alone, `plan` still holds the address of the plan just destroyed, so this passes only if
    // the failing call itself sets it to null.
    check(fftdemo_mpi_plan_create_nd(&plan, 2, zero, MPI_COMM_WORLD) == FFTDEMO_ERROR_SIZE && plan == nullptr,
          "a dim of 0: a size error", dims);
    // `volume` has three entries, so the rank has to be refused before a fourth is read.
    check(fftdemo_mpi_plan_create_nd(&plan, 4, volume, MPI_COMM_WORLD) == FFTDEMO_ERROR_ARGUMENT,
          "rank 4: an argument error", dims);
    check(fftdemo_mpi_plan_create_nd(&plan, 2, dims.data(), MPI_COMM_NULL) == FFTDEMO_ERROR_ARGUMENT,
          "a null communicator: an argument error", dims);

    // Calls that fail on one process fail on all, their data untouched.
    Part part(dims, false);
    if (part.plan == nullptr) return;
    // Twice the local values, because the call below with a count of 2 at a distance of
    // part.values may transform two arrays.
    const std::vector<fftdemo_complex> start = complex_values(2 * part.values, 4);
    std::vector<fftdemo_complex> data = start;
    status = fftdemo_transform_many(part.plan, last ? nullptr : data.data(), 1, part.values, FFTDEMO_FORWARD, 1);
    // Comparing the vectors uses the bitwise == defined at the top, so even a zero whose sign had
    // changed would count as touched.
    check(status == FFTDEMO_ERROR_ARGUMENT && data == start, "null data on one process: an argument error on every one",
          dims);
    status = fftdemo_transform_many(part.plan, data.data(), last ? 2 : 1, part.values, FFTDEMO_FORWARD, 1);
    check(processes == 1 ? status == FFTDEMO_OK
                         : status == FFTDEMO_ERROR_ARGUMENT && data == start,
          "another count on one process: an argument error on every one", dims);
    // A plan's room for the exchange is had at its first transform, and kept.
    Part fresh(dims, false);
    // Run alone, the call with a count of 2 succeeded and changed the data, so it is set back
    // before the next comparison with `start`.
    data = start;
    // Swapped only once `fresh` exists, so that its creation succeeds and the transform is what
    // runs out of memory, on this process alone.
    if (last) fftdemo_mpi::allocate = no_memory;
    status = fftdemo_transform(fresh.plan, data.data(), FFTDEMO_FORWARD);
    // Put back before anything else runs, since the hook is global and the repeated transform
    // below needs real memory.
    fftdemo_mpi::allocate = std::malloc;
    check(status == FFTDEMO_ERROR_MEMORY && data == start,
          "no memory for the exchange on one process: a memory error on every one", dims);
    // Once memory is there again, the same call works.
    check(fftdemo_transform(fresh.plan, data.data(), FFTDEMO_FORWARD) == FFTDEMO_OK, "and then the transform", dims);

    // The layout of any other plan is none.
    fftdemo_plan* local = nullptr;
    // A one-dimensional plan made without a communicator, so it has neither planes nor pencils to
    // report; it serves both layout checks below.
    fftdemo_plan_create(&local, 8);
    std::size_t first = 0, count = 0, values = 0;
    check(fftdemo_mpi_local_size(local, &first, &count, &values) == FFTDEMO_ERROR_ARGUMENT &&
              fftdemo_mpi_local_size(part.plan, nullptr, &count, &values) == FFTDEMO_ERROR_ARGUMENT,
          "the layout of another plan, or into a null pointer: an argument error", dims);
    // Pencils whose grid is not the communicator's size.
    const std::size_t cube[3] = {4, 4, 4};
    // Neither (processes + 1) * 1 nor 0 * processes equals the number of processes, whatever that
    // number is.
    check(fftdemo_mpi_plan_create_pencils(&plan, cube, processes + 1, 1, MPI_COMM_WORLD) == FFTDEMO_ERROR_ARGUMENT &&
              fftdemo_mpi_plan_create_pencils(&plan, cube, 0, processes, MPI_COMM_WORLD) == FFTDEMO_ERROR_ARGUMENT &&
              plan == nullptr,
          "pencils on a grid of another size: an argument error", dims);
    std::size_t firsts[3] = {}, counts[3] = {};
    check(fftdemo_mpi_local_pencil(local, firsts, counts, &values) == FFTDEMO_ERROR_ARGUMENT,
          "the pencil of another plan: an argument error", dims);
    fftdemo_plan_destroy(local);
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before MPI_Init, so the usage text needs no MPI start-up.
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: mpirun -np P distributed_check\n"
                    "Each process's part of the distributed transforms against the single-process ones, bit for bit,\n"
                    "and the faults; exits 1 if any case fails.\n");
        return 0;
    }
    MPI_Init(&argc, &argv);
    MPI_Comm_rank(MPI_COMM_WORLD, &me);
    MPI_Comm_size(MPI_COMM_WORLD, &processes);
    check_shapes();
    check_faults();
    int totals[2] = {cases, failures};
    // With MPI_IN_PLACE `totals` is both input and result, and every process receives the sums;
    // all therefore exit with the same code, even those that saw no failure themselves.
    MPI_Allreduce(MPI_IN_PLACE, totals, 2, MPI_INT, MPI_SUM, MPI_COMM_WORLD);
    // One process prints for all, as the totals are the same everywhere; the failures themselves
    // were reported by the processes that saw them.
    if (me == 0) {
        std::printf("distributed_check: %d processes, %s: %d of %d cases failed\n", processes, fftdemo_kernel(),
                    totals[1], totals[0]);
    }
    MPI_Finalize();
    return totals[1] == 0 ? 0 : 1;
}
