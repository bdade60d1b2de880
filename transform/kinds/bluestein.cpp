// SPDX-License-Identifier: MIT
// The complex transform of a size with a prime factor above the largest
// radix: Bluestein's chirp transform, over the engine's own transforms of the
// padded size M, the smallest power of two of at least 2N - 1. With the
// chirp w_k, the cosine and sine of k²/(2N) of a turn (k² mod 2N, in
// integers), and z * w meaning z times (w.re - i w.im), as the lanes
// multiply:
//   a_k = x_k * w_k for k below N, 0 up to M      (in the room of M values)
//   A   = the forward transform of a (M points)
//   C_k = A_k B_k                                  (the plain product)
//   c   = the inverse transform of C (M points, divided by M)
//   X_k = c_k * w_k for k below N
// where B is the forward transform of the filter b: b_k = w_k for k below
// N, b_(M-k) = w_k for 0 < k < N, 0 elsewhere, made with the plan. The inverse is the conjugate of the forward transform
// of the conjugate, each part of each value then divided by N.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "transform/cosine_sine.h"
#include "transform/kinds/create.h"
#include "transform/execute.h"
#include "transform/kinds/division.h"
#include "transform/kind.h"
#include "transform/sharing.h"

namespace transform_kinds {

namespace {

using transform_plan::Plan;
using transform_plan::to_line;

template <class V>
V times_conjugate(const V& z, const V& w) {
    return {z.re * w.re + z.im * w.im, z.im * w.re - z.re * w.im};
}
template <class V>
V product(const V& a, const V& b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
template <class V>
V conjugate(const V& z) { return {z.re, -z.im}; }

// One array through the room of M values; `threads` share the transforms of
// M points where the array is alone.
template <class R>
void transform_one(const Plan<R>& plan, ComplexOf<R>* data, ComplexOf<R>* room, int direction, unsigned threads) {
    const std::size_t n = plan.size, padded = plan.padded->size;
    const bool inverse = direction == FFT_INVERSE;
    for (std::size_t k = 0; k < n; ++k) {
        room[k] = times_conjugate(inverse ? conjugate(data[k]) : data[k], plan.chirp[k]);
    }
    for (std::size_t k = n; k < padded; ++k) room[k] = {0.0, 0.0};
    transform_execute::run_many(*plan.padded, room, 1, padded, FFT_FORWARD, threads);
    for (std::size_t k = 0; k < padded; ++k) room[k] = product(room[k], plan.spectrum[k]);
    transform_execute::run_many(*plan.padded, room, 1, padded, FFT_INVERSE, threads);
    for (std::size_t k = 0; k < n; ++k) {
        const ComplexOf<R> x = times_conjugate(room[k], plan.chirp[k]);
        data[k] = inverse ? conjugate(x) : x;
    }
    if (inverse) divide_by_size(plan, data);
}

template <class R>
bool transform(const Plan<R>& plan, ComplexOf<R>* data, std::size_t count, std::size_t distance, int direction,
               unsigned threads) {
    threads = transform_execute::threads_for(threads);
    // An array alone shares its transforms of M points among the threads.
    return transform_execute::for_each_part_with_room<R>(
        plan.size, count, threads, plan.padded->size, [&](std::size_t first, std::size_t n, ComplexOf<R>* room) {
            const unsigned inner = count == 1 ? threads : 1;
            for (std::size_t k = first; k < first + n; ++k) {
                transform_one(plan, data + k * distance, room, direction, inner);
            }
        });
}

template <class R>
void transform_in(const Plan<R>& plan, ComplexOf<R>* data, int direction, ComplexOf<R>* room) {
    transform_one(plan, data, room, direction, 1);
}

template <class R>
std::size_t size_of(const Plan<R>& plan) { return plan.size; }
template <class R>
std::size_t room_size(const Plan<R>& plan) { return plan.padded->size; }

template <class R>
constexpr Kind<R> BLUESTEIN = {.transform = transform<R>,
                               .complex_size = size_of<R>,
                               .room_size = room_size<R>,
                               .transform_in = transform_in<R>};

}  // namespace

template <class R>
Plan<R>* create_bluestein(const transform_kernels::Kernel& kernel, std::size_t size) {
    std::size_t padded = 1;
    while (padded < 2 * size - 1) padded *= 2;
    const std::size_t chirp_at = to_line(sizeof(Plan<R>));
    const std::size_t spectrum_at = chirp_at + to_line(size * sizeof(ComplexOf<R>));
    Plan<R>* const padded_plan = transform_plan::create<R>(kernel, padded);
    if (padded_plan == nullptr) return nullptr;
    void* const memory = std::malloc(spectrum_at + padded * sizeof(ComplexOf<R>));
    if (memory == nullptr) {
        transform_plan::destroy(padded_plan);
        return nullptr;
    }
    auto* const at = static_cast<unsigned char*>(memory);
    auto* const plan = new (memory) Plan<R>{};
    plan->precision = transform_plan::PRECISION<R>;
    plan->size = size;
    plan->kind = &BLUESTEIN<R>;
    plan->kernel = &kernel;
    plan->memory = memory;
    plan->padded = padded_plan;
    auto* const chirp = reinterpret_cast<ComplexOf<R>*>(at + chirp_at);
    auto* const spectrum = reinterpret_cast<ComplexOf<R>*>(at + spectrum_at);
    const std::uint64_t turn = 2 * std::uint64_t{size};
    for (std::size_t k = 0; k < size; ++k) {
        chirp[k] = transform_trig::turn_cosine_sine<R>(std::uint64_t{k} * k % turn, turn);
    }
    for (std::size_t k = 0; k < padded; ++k) spectrum[k] = {0.0, 0.0};
    spectrum[0] = chirp[0];
    for (std::size_t k = 1; k < size; ++k) spectrum[k] = spectrum[padded - k] = chirp[k];
    transform_execute::run(*plan->padded, spectrum, FFT_FORWARD);
    plan->chirp = chirp;
    plan->spectrum = spectrum;
    return plan;
}

template Plan<double>* create_bluestein<double>(const transform_kernels::Kernel&, std::size_t);
template Plan<float>* create_bluestein<float>(const transform_kernels::Kernel&, std::size_t);

}  // namespace transform_kinds
