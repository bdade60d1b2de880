// SPDX-License-Identifier: MIT
// The real-input transforms of N points, to the N/2 + 1 values (N/2
// rounded down) of the spectrum's first half, and back.
//
// An even N: the complex transform of the N/2 values x[2k] + i x[2k+1], and
// the split step (kernels/split_lanes.h); the inverse the other way.
//
// An odd N (and one point): the complex transform Y of the N values
// (x[n], 0), of which the first N/2 + 1 are kept, X[0] as (Y[0].re, 0): the
// imaginary part that the rounding of some loops leaves it is dropped, as
// the sum of the reals has none. The inverse, the complex inverse of
// the whole spectrum made from its first half,
//   Y[0] = (X[0].re, 0),  Y[k] = X[k],  Y[N - k] = (X[k].re, -X[k].im)
//   for k from 1 to N/2,
// whose real parts are the N reals (the complex inverse divides by N).
#include <bit>
#include <cstdlib>
#include <cstring>

#include "transform/cosine_sine.h"
#include "transform/execute.h"
#include "transform/kernels/kernel.h"
#include "transform/kinds/create.h"
#include "transform/kind.h"
#include "transform/twiddle_table.h"

namespace transform_kinds {

namespace {

using transform_plan::Plan;

// An even N: the room of the complex plan of N/2 points.
template <class R>
std::size_t half_room(const Plan<R>& plan) { return plan.half->kind->room_size(*plan.half); }

template <class R>
void forward_in(const Plan<R>& plan, const R* in, ComplexOf<R>* out, ComplexOf<R>* room) {
    // z[k] = x[2k] + i x[2k+1] is the reals' own layout, the complex
    // transform's input: read where it lies by a kind that can, copied to
    // out for one that cannot, unless it is there already (in place).
    const Kind<R>& half = *plan.half->kind;
    if (static_cast<const void*>(in) == out) {
        half.transform_in(*plan.half, out, FFT_FORWARD, room);
    } else if (half.transform_from_in != nullptr) {
        half.transform_from_in(*plan.half, reinterpret_cast<const ComplexOf<R>*>(in), out, FFT_FORWARD, room);
    } else {
        std::memcpy(out, in, plan.size * sizeof(R));
        half.transform_in(*plan.half, out, FFT_FORWARD, room);
    }
    plan.routines().split_forward(plan.split, out, plan.size / 2);
}

template <class R>
void inverse_in(const Plan<R>& plan, const ComplexOf<R>* in, R* out, ComplexOf<R>* room) {
    // The reals' memory holds the N/2 complex values of Z, then of z.
    auto* const values = reinterpret_cast<ComplexOf<R>*>(out);
    plan.routines().split_inverse(plan.split, in, values, plan.size / 2);
    plan.half->kind->transform_in(*plan.half, values, FFT_INVERSE, room);
}

template <class R>
constexpr Kind<R> REAL = {.real_forward = transform_execute::run_real_forward<R>,
                          .real_inverse = transform_execute::run_real_inverse<R>,
                          .complex_size = half_spectrum_size<R>,
                          .room_size = half_room<R>,
                          .real_forward_in = forward_in<R>,
                          .real_inverse_in = inverse_in<R>};

}  // namespace

}  // namespace transform_kinds

namespace transform_plan {

namespace {

// The split step's twiddles: the N-point table's values for a power of two,
// and the exact turns k/N otherwise, as the complex plans of such sizes take
// theirs.
template <class R>
ComplexOf<R> split_twiddle(std::size_t k, std::size_t size) {
    return std::has_single_bit(size) ? transform_table::twiddle<R>(k, size) : transform_trig::turn_cosine_sine<R>(k, size);
}

}  // namespace

template <class R>
Plan<R>* create_real(const transform_kernels::Kernel& kernel, std::size_t size) {
    if (size == 0 || size > MAX_SIZE) return nullptr;
    if (size % 2 == 1) return transform_kinds::create_odd_real<R>(kernel, size);
    const std::size_t half = size / 2;
    Plan<R>* const plan =
        allocate_plan(to_line(sizeof(Plan<R>)) + half * sizeof(ComplexOf<R>), size, transform_kinds::REAL<R>, kernel);
    if (plan == nullptr) return nullptr;
    plan->half = create<R>(kernel, half);
    if (plan->half == nullptr) {
        std::free(plan->memory);
        return nullptr;
    }
    auto* const twiddles = reinterpret_cast<ComplexOf<R>*>(static_cast<unsigned char*>(plan->memory) + to_line(sizeof(Plan<R>)));
    // The values of the N-point table, in the order of their angles.
    for (std::size_t k = 0; k < half; ++k) twiddles[k] = split_twiddle<R>(k, size);
    plan->split = twiddles;
    return plan;
}

template Plan<double>* create_real<double>(const transform_kernels::Kernel&, std::size_t);
template Plan<float>* create_real<float>(const transform_kernels::Kernel&, std::size_t);

}  // namespace transform_plan
