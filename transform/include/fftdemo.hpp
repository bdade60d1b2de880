// SPDX-License-Identifier: MIT
// fftdemo's transform engine for C++ (C++14 or later, spans from C++20): the
// C interface of fftdemo.h with std::complex<double> and std::complex<float>,
// plans that free themselves, and errors as exceptions; and, where
// fftdemo_mpi.h is included before it, the grids over MPI. Header-only; it adds
// no arithmetic, so every result is the C interface's, bit for bit.
//
//   auto plan = fftdemo::plan::complex(1024);
//   std::vector<std::complex<double>> x(1024);
//   plan.transform(x, fftdemo::direction::forward);     // C++20: any span
//   plan.transform(x.data(), x.size(), fftdemo::direction::inverse);  // C++17
//
// fftdemo::plan_f32 is the same of single precision, on std::complex<float>
// and float: fftdemo::basic_plan<double> and <float> are the two.
//
// Every call takes the size of each buffer it is given, a span or a pointer
// and a number of values, and throws fftdemo::error with
// FFTDEMO_ERROR_ARGUMENT, touching nothing, where the buffer is too short for
// what the call reads and writes. The C interface's rules hold beside that:
// batches, distances, threads, in place for real input, and the bits that no
// batch or thread count changes (fftdemo.h says it all).
#ifndef FFTDEMO_HPP
#define FFTDEMO_HPP

#include <complex>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#if __cplusplus >= 202002L && __has_include(<span>)
#include <span>
#define FFTDEMO_HAS_SPAN 1
#endif

#include "fftdemo.h"

namespace fftdemo {

// std::complex<double> is two doubles, the real part first, as the C++
// standard lays it out; fftdemo_complex must be the same, so that arrays of
// the one may be handed to the C interface as arrays of the other.
static_assert(std::is_standard_layout<fftdemo_complex>::value, "fftdemo_complex is a plain struct");
static_assert(sizeof(fftdemo_complex) == sizeof(std::complex<double>) &&
                  alignof(fftdemo_complex) == alignof(std::complex<double>),
              "fftdemo_complex and std::complex<double> have one size and alignment");
static_assert(offsetof(fftdemo_complex, re) == 0 && offsetof(fftdemo_complex, im) == sizeof(double),
              "fftdemo_complex holds re, then im, as std::complex<double> does");
static_assert(std::is_standard_layout<fftdemo_complex_f32>::value &&
                  sizeof(fftdemo_complex_f32) == sizeof(std::complex<float>) &&
                  alignof(fftdemo_complex_f32) == alignof(std::complex<float>) &&
                  offsetof(fftdemo_complex_f32, re) == 0 && offsetof(fftdemo_complex_f32, im) == sizeof(float),
              "fftdemo_complex_f32 is laid out as std::complex<float>");

enum class direction : int { forward = FFTDEMO_FORWARD, inverse = FFTDEMO_INVERSE };

// What every failing call throws: the C interface's status (FFTDEMO_ERROR_...)
// and a line that says what went wrong.
class error : public std::runtime_error {
public:
    explicit error(int status) : std::runtime_error(fftdemo_status_text(status)), status_(status) {}
    error(int status, const std::string& what) : std::runtime_error(what), status_(status) {}
    int status() const noexcept { return status_; }

private:
    int status_;
};

namespace detail {

inline void check(int status) {
    if (status != FFTDEMO_OK) throw error(status);
}

// Where a buffer of `size` values is too short for `count` arrays of
// `extent` values, `distance` apart.
inline void check_room(std::size_t size, std::size_t count, std::size_t distance, std::size_t extent,
                       const char* side) {
    if (count == 0) return;
    // The last array ends (count - 1) * distance + extent values in; a
    // distance too short is the C interface's to refuse.
    const bool fits = size >= extent && (distance == 0 || (size - extent) / distance >= count - 1);
    if (!fits) {
        const std::string arrays = count == 1 ? "1 array of " + std::to_string(extent) + " values"
                                              : std::to_string(count) + " arrays of " + std::to_string(extent) +
                                                    " values, " + std::to_string(distance) + " apart";
        throw error(FFTDEMO_ERROR_ARGUMENT, std::string("fftdemo: the ") + side + " buffer of " +
                                                std::to_string(size) + " values is too short for " + arrays);
    }
}

// The C interface's calls of each precision.
template <class Real>
struct calls;
template <>
struct calls<double> {
    using value = fftdemo_complex;
    static int create(fftdemo_plan** p, std::size_t n) { return fftdemo_plan_create(p, n); }
    static int create_real(fftdemo_plan** p, std::size_t n) { return fftdemo_plan_create_real(p, n); }
    static int create_nd(fftdemo_plan** p, std::size_t r, const std::size_t* d) { return fftdemo_plan_create_nd(p, r, d); }
    static int create_nd_real(fftdemo_plan** p, std::size_t r, const std::size_t* d) {
        return fftdemo_plan_create_nd_real(p, r, d);
    }
    static int transform_many(const fftdemo_plan* p, value* data, std::size_t count, std::size_t distance, int d,
                              unsigned threads) {
        return fftdemo_transform_many(p, data, count, distance, d, threads);
    }
    static int real_forward_many(const fftdemo_plan* p, const double* in, std::size_t in_distance, value* out,
                                 std::size_t out_distance, std::size_t count, unsigned threads) {
        return fftdemo_real_forward_many(p, in, in_distance, out, out_distance, count, threads);
    }
    static int real_inverse_many(const fftdemo_plan* p, const value* in, std::size_t in_distance, double* out,
                                 std::size_t out_distance, std::size_t count, unsigned threads) {
        return fftdemo_real_inverse_many(p, in, in_distance, out, out_distance, count, threads);
    }
};
template <>
struct calls<float> {
    using value = fftdemo_complex_f32;
    static int create(fftdemo_plan** p, std::size_t n) { return fftdemo_plan_create_f32(p, n); }
    static int create_real(fftdemo_plan** p, std::size_t n) { return fftdemo_plan_create_real_f32(p, n); }
    static int create_nd(fftdemo_plan** p, std::size_t r, const std::size_t* d) {
        return fftdemo_plan_create_nd_f32(p, r, d);
    }
    static int create_nd_real(fftdemo_plan** p, std::size_t r, const std::size_t* d) {
        return fftdemo_plan_create_nd_real_f32(p, r, d);
    }
    static int transform_many(const fftdemo_plan* p, value* data, std::size_t count, std::size_t distance, int d,
                              unsigned threads) {
        return fftdemo_transform_many_f32(p, data, count, distance, d, threads);
    }
    static int real_forward_many(const fftdemo_plan* p, const float* in, std::size_t in_distance, value* out,
                                 std::size_t out_distance, std::size_t count, unsigned threads) {
        return fftdemo_real_forward_many_f32(p, in, in_distance, out, out_distance, count, threads);
    }
    static int real_inverse_many(const fftdemo_plan* p, const value* in, std::size_t in_distance, float* out,
                                 std::size_t out_distance, std::size_t count, unsigned threads) {
        return fftdemo_real_inverse_many_f32(p, in, in_distance, out, out_distance, count, threads);
    }
};

inline fftdemo_complex* c(std::complex<double>* values) { return reinterpret_cast<fftdemo_complex*>(values); }
inline const fftdemo_complex* c(const std::complex<double>* values) {
    return reinterpret_cast<const fftdemo_complex*>(values);
}
inline fftdemo_complex_f32* c(std::complex<float>* values) { return reinterpret_cast<fftdemo_complex_f32*>(values); }
inline const fftdemo_complex_f32* c(const std::complex<float>* values) {
    return reinterpret_cast<const fftdemo_complex_f32*>(values);
}

}  // namespace detail

// A plan of one size and kind: complex or real input, 1-D, 2-D or 3-D, of
// the precision of Real, double or float. Move-only; it frees itself. A
// moved-from plan has size 0, and every transform with it throws. Plans
// never change, so any number of threads may transform with one at once.
template <class Real>
class basic_plan {
    using calls = detail::calls<Real>;
    using value = std::complex<Real>;

public:
    // N complex points, any from 1 to 2^30.
    static basic_plan complex(std::size_t size) { return make(size, false); }
    // N real points: N reals to the N/2 + 1 complex values of their spectrum.
    static basic_plan real(std::size_t size) { return make(size, true); }
    // Grids of 1 to 3 dims, row-major, each any from 1, 2^30 points at
    // most: complex, or real input with dims[rank-1] / 2 + 1 complex values
    // a row on the other side.
    static basic_plan complex_grid(const std::size_t* dims, std::size_t rank) { return make_grid(dims, rank, false); }
    static basic_plan real_grid(const std::size_t* dims, std::size_t rank) { return make_grid(dims, rank, true); }
    static basic_plan complex_grid(std::initializer_list<std::size_t> dims) {
        return make_grid(dims.begin(), dims.size(), false);
    }
    static basic_plan real_grid(std::initializer_list<std::size_t> dims) {
        return make_grid(dims.begin(), dims.size(), true);
    }

#ifdef FFTDEMO_MPI_H
    // Grids over MPI (fftdemo_mpi.h, included before this header), of
    // double precision: made, and every transform with them called, by
    // every process of `comm` at once. complex_size() is the process's
    // local values (its part and the exchange's room), and size() of a
    // real grid its reals out of place; local_slab() says which planes of
    // the first axis are the process's, local_pencil() which block of a
    // volume in pencils.
    static basic_plan complex_grid(std::initializer_list<std::size_t> dims, MPI_Comm comm) {
        return make_distributed(dims.begin(), dims.size(), comm, false);
    }
    static basic_plan real_grid(std::initializer_list<std::size_t> dims, MPI_Comm comm) {
        return make_distributed(dims.begin(), dims.size(), comm, true);
    }
    static basic_plan complex_grid(const std::size_t* dims, std::size_t rank, MPI_Comm comm) {
        return make_distributed(dims, rank, comm, false);
    }
    static basic_plan real_grid(const std::size_t* dims, std::size_t rank, MPI_Comm comm) {
        return make_distributed(dims, rank, comm, true);
    }
    // A volume in pencils of rows x columns processes (fftdemo_mpi.h).
    static basic_plan complex_pencils(const std::size_t (&dims)[3], int rows, int columns, MPI_Comm comm) {
        return make_pencils(dims, rows, columns, comm, false);
    }
    static basic_plan real_pencils(const std::size_t (&dims)[3], int rows, int columns, MPI_Comm comm) {
        return make_pencils(dims, rows, columns, comm, true);
    }
    struct slab {
        std::size_t first, count, values;
    };
    struct pencil {
        std::size_t first[3], count[3], values;
    };
    pencil local_pencil() const {
        pencil part{{0, 0, 0}, {0, 0, 0}, 0};
        detail::check(fftdemo_mpi_local_pencil(handle_, part.first, part.count, &part.values));
        return part;
    }
    slab local_slab() const {
        slab part{0, 0, 0};
        detail::check(fftdemo_mpi_local_size(handle_, &part.first, &part.count, &part.values));
        return part;
    }
#endif

    basic_plan(basic_plan&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)), complex_values_(std::exchange(other.complex_values_, 0)) {}
    basic_plan& operator=(basic_plan&& other) noexcept {
        if (this != &other) {
            fftdemo_plan_destroy(handle_);
            handle_ = std::exchange(other.handle_, nullptr);
            complex_values_ = std::exchange(other.complex_values_, 0);
        }
        return *this;
    }
    basic_plan(const basic_plan&) = delete;
    basic_plan& operator=(const basic_plan&) = delete;
    ~basic_plan() { fftdemo_plan_destroy(handle_); }

    // The number of points N (reals, for a real plan); 0 once moved from.
    std::size_t size() const noexcept { return fftdemo_plan_size(handle_); }
    // The values of one array on the complex side: N, or a real plan's
    // N/2 + 1 (a real grid's rows of dims[rank-1] / 2 + 1).
    std::size_t complex_size() const noexcept { return complex_values_; }
    // The C interface's plan, which stays this object's.
    const fftdemo_plan* get() const noexcept { return handle_; }

    // Complex plans: one array of size() values at `data`, in place, or
    // `count` arrays, the k-th at data + k * distance, on up to `threads`
    // threads (0: one a processor).
    void transform(value* data, std::size_t size, direction d) const {
        transform_many(data, size, 1, complex_values_, d, 1);
    }
    void transform_many(value* data, std::size_t size, std::size_t count, std::size_t distance,
                        direction d, unsigned threads = 1) const {
        together([&] { detail::check_room(size, count, distance, complex_values_, "complex"); },
                 [&] { calls::transform_many(handle_, nullptr, count, distance, static_cast<int>(d), threads); });
        detail::check(calls::transform_many(handle_, detail::c(data), count, distance, static_cast<int>(d),
                                             threads));
    }

    // Real plans: size() reals to complex_size() values and back (the
    // inverse divided by N); in place where `in` and `out` are one address.
    // Distances count each side's values, reals or complex.
    void real_forward(const Real* in, std::size_t in_size, value* out, std::size_t out_size) const {
        real_forward_many(in, in_size, size(), out, out_size, complex_values_, 1, 1);
    }
    void real_inverse(const value* in, std::size_t in_size, Real* out, std::size_t out_size) const {
        real_inverse_many(in, in_size, complex_values_, out, out_size, size(), 1, 1);
    }
    void real_forward_many(const Real* in, std::size_t in_size, std::size_t in_distance, value* out,
                           std::size_t out_size, std::size_t out_distance, std::size_t count,
                           unsigned threads = 1) const {
        const bool in_place = in == static_cast<void*>(out);
        together([&] { check_real_room(in_size, in_distance, out_size, out_distance, count, in_place); },
                 [&] { calls::real_forward_many(handle_, nullptr, in_distance, nullptr, out_distance, count, threads); });
        detail::check(calls::real_forward_many(handle_, in, in_distance, detail::c(out), out_distance, count,
                                                threads));
    }
    void real_inverse_many(const value* in, std::size_t in_size, std::size_t in_distance, Real* out,
                           std::size_t out_size, std::size_t out_distance, std::size_t count,
                           unsigned threads = 1) const {
        const bool in_place = in == static_cast<const void*>(out);
        together([&] { check_real_room(out_size, out_distance, in_size, in_distance, count, in_place); },
                 [&] { calls::real_inverse_many(handle_, nullptr, in_distance, nullptr, out_distance, count, threads); });
        detail::check(calls::real_inverse_many(handle_, detail::c(in), in_distance, out, out_distance, count,
                                                threads));
    }

#ifdef FFTDEMO_HAS_SPAN
    void transform(std::span<value> data, direction d) const { transform(data.data(), data.size(), d); }
    void transform_many(std::span<value> data, std::size_t count, std::size_t distance, direction d,
                        unsigned threads = 1) const {
        transform_many(data.data(), data.size(), count, distance, d, threads);
    }
    void real_forward(std::span<const Real> in, std::span<value> out) const {
        real_forward(in.data(), in.size(), out.data(), out.size());
    }
    void real_inverse(std::span<const value> in, std::span<Real> out) const {
        real_inverse(in.data(), in.size(), out.data(), out.size());
    }
    void real_forward_many(std::span<const Real> in, std::size_t in_distance, std::span<value> out,
                           std::size_t out_distance, std::size_t count, unsigned threads = 1) const {
        real_forward_many(in.data(), in.size(), in_distance, out.data(), out.size(), out_distance, count, threads);
    }
    void real_inverse_many(std::span<const value> in, std::size_t in_distance, std::span<Real> out,
                           std::size_t out_distance, std::size_t count, unsigned threads = 1) const {
        real_inverse_many(in.data(), in.size(), in_distance, out.data(), out.size(), out_distance, count, threads);
    }
#endif

private:
    basic_plan(fftdemo_plan* handle, std::size_t complex_values) : handle_(handle), complex_values_(complex_values) {}

    static basic_plan make(std::size_t size, bool real) {
        fftdemo_plan* handle = nullptr;
        detail::check(real ? calls::create_real(&handle, size) : calls::create(&handle, size));
        return basic_plan(handle, real ? size / 2 + 1 : size);
    }

    static basic_plan make_grid(const std::size_t* dims, std::size_t rank, bool real) {
        fftdemo_plan* handle = nullptr;
        detail::check(real ? calls::create_nd_real(&handle, rank, dims) : calls::create_nd(&handle, rank, dims));
        std::size_t values = 1;
        for (std::size_t a = 0; a < rank; ++a) values *= real && a + 1 == rank ? dims[a] / 2 + 1 : dims[a];
        return basic_plan(handle, values);
    }

#ifdef FFTDEMO_MPI_H
    static basic_plan make_distributed(const std::size_t* dims, std::size_t rank, MPI_Comm comm, bool real) {
        static_assert(std::is_same<Real, double>::value, "the grids over MPI are of double precision");
        fftdemo_plan* handle = nullptr;
        detail::check(real ? fftdemo_mpi_plan_create_nd_real(&handle, rank, dims, comm)
                           : fftdemo_mpi_plan_create_nd(&handle, rank, dims, comm));
        std::size_t first = 0, count = 0, values = 0;
        fftdemo_mpi_local_size(handle, &first, &count, &values);
        return basic_plan(handle, values);
    }
    static basic_plan make_pencils(const std::size_t* dims, int rows, int columns, MPI_Comm comm, bool real) {
        static_assert(std::is_same<Real, double>::value, "the grids over MPI are of double precision");
        fftdemo_plan* handle = nullptr;
        detail::check(real ? fftdemo_mpi_plan_create_pencils_real(&handle, dims, rows, columns, comm)
                           : fftdemo_mpi_plan_create_pencils(&handle, dims, rows, columns, comm));
        std::size_t first[3] = {0, 0, 0}, count[3] = {0, 0, 0}, values = 0;
        fftdemo_mpi_local_pencil(handle, first, count, &values);
        return basic_plan(handle, values);
    }
#endif

    // The room's check, which throws where a buffer is too short. A
    // distributed plan's call is then made all the same, with no data, so
    // that every process refuses it together rather than the others
    // waiting for this one.
    template <class Check, class Refuse>
    void together(Check check, Refuse refuse) const {
#ifdef FFTDEMO_MPI_H
        try {
            check();
        } catch (const error&) {
            std::size_t first[3] = {0, 0, 0}, count[3] = {0, 0, 0}, values = 0;
            if (fftdemo_mpi_local_pencil(handle_, first, count, &values) == FFTDEMO_OK) refuse();
            throw;
        }
#else
        (void)refuse;
        check();
#endif
    }

    // The real side's room: size() reals an array, or in place (one
    // address) the padded rows that the complex side's room already covers.
    void check_real_room(std::size_t real_size, std::size_t real_distance, std::size_t complex_size,
                         std::size_t complex_distance, std::size_t count, bool in_place) const {
        detail::check_room(complex_size, count, complex_distance, complex_values_, "complex");
        if (!in_place) detail::check_room(real_size, count, real_distance, size(), "real");
    }

    fftdemo_plan* handle_;
    std::size_t complex_values_;
};

// The plans of double and of single precision.
using plan = basic_plan<double>;
using plan_f32 = basic_plan<float>;

// Each value replaced by its magnitude (real part) and phase in radians
// (imaginary part), as fftdemo_to_polar does.
inline void to_polar(std::complex<double>* data, std::size_t size) { fftdemo_to_polar(detail::c(data), size); }
#ifdef FFTDEMO_HAS_SPAN
inline void to_polar(std::span<std::complex<double>> data) { to_polar(data.data(), data.size()); }
#endif

// The library's version, and the kernel that transforms (fftdemo.h).
inline const char* version() noexcept { return fftdemo_version(); }
inline const char* kernel() noexcept { return fftdemo_kernel(); }

}  // namespace fftdemo

#endif  // FFTDEMO_HPP
