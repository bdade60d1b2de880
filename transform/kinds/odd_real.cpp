// SPDX-License-Identifier: MIT
// The real-input transforms of an odd N, to the (N + 1) / 2 values X[0] to
// X[(N - 1) / 2] and back.
//
// A prime N, and one point (PRIME_REAL): the complex transform Y of the N
// values (x[n], 0), of which the first (N + 1) / 2 are kept, X[0] as
// (Y[0].re, 0): the sum of reals has no imaginary part, and the rounding of
// Rader's and the chirp's loops may leave it one. The inverse: the complex
// inverse of the whole spectrum made from its half,
//   Y[0] = (X[0].re, 0),  Y[k] = X[k],  Y[N - k] = (X[k].re, -X[k].im),
// whose real parts are the N reals.
//
// Any other odd N = p m, p its smallest prime factor (ODD_REAL): the p
// sequences s_r[j] = x[p j + r] of m values. s_0 goes through the real plan
// of m points, and the others two at a time, z_h = s_(2h+1) + i s_(2h+2),
// through the complex plan of m points; then, for each k below m, with
// Z = Z_h and k' = (m - k) mod m,
//   S_(2h+1)[k] = (0.5 * (Z[k].re + Z[k'].re), 0.5 * (Z[k].im - Z[k'].im))
//   S_(2h+2)[k] = (0.5 * (Z[k].im + Z[k'].im), 0.5 * (Z[k'].re - Z[k].re))
//   S_0[k] the real plan's value, or for k above (m - 1) / 2 the conjugate
//   of S_0[m - k];
//   a_0 = S_0[k],  a_r = S_r[k] * w(r k / N)   for r from 1 to p - 1
//   b = the forward butterfly of p points of a (docs/design.md's, p odd)
//   X[k + m q] = b_q   for each q where k + m q is at most (N - 1) / 2,
// z * w(f) = (z.re c + z.im s, z.im c - z.re s), c and s the cosine and
// sine of f of a turn; and X[0]'s imaginary part +0. The inverse runs it
// back: b_q = Y[k + m q] of the whole spectrum as above, a = the inverse
// butterfly (the sines negated) with each part divided by p, S_r[k] = a_r *
// w(-r k / N) = (a.re c - a.im s, a.im c + a.re s); z_h = S_(2h+1) +
// i S_(2h+2) = (S.re - S'.im, S.im + S'.re) through the complex inverse of m
// points, and S_0's first (m + 1) / 2 through the real inverse of m points,
// each divided by m: x[p j + r] from them.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "transform/cosine_sine.h"
#include "transform/execute.h"
#include "transform/factors.h"
#include "transform/kinds/create.h"
#include "transform/kind.h"

namespace transform_kinds {

namespace {

using transform_plan::Plan;
using transform_plan::to_line;

// A prime N: the room of N values, then that of the complex plan of N points.
template <class R>
std::size_t prime_room(const Plan<R>& plan) { return plan.size + plan.whole->kind->room_size(*plan.whole); }

template <class R>
void prime_forward_in(const Plan<R>& plan, const R* in, ComplexOf<R>* out, ComplexOf<R>* room) {
    const std::size_t n = plan.size;
    for (std::size_t k = 0; k < n; ++k) room[k] = {in[k], R(0)};
    plan.whole->kind->transform_in(*plan.whole, room, FFT_FORWARD, room + n);
    room[0].im = R(0);
    std::memcpy(out, room, (n / 2 + 1) * sizeof(ComplexOf<R>));
}

template <class R>
void prime_inverse_in(const Plan<R>& plan, const ComplexOf<R>* in, R* out, ComplexOf<R>* room) {
    const std::size_t n = plan.size;
    room[0] = {in[0].re, R(0)};
    for (std::size_t k = 1; k <= n / 2; ++k) {
        room[k] = in[k];
        room[n - k] = {in[k].re, -in[k].im};
    }
    plan.whole->kind->transform_in(*plan.whole, room, FFT_INVERSE, room + n);
    for (std::size_t k = 0; k < n; ++k) out[k] = room[k].re;
}

// The butterfly of P points, P odd, of `a` into `b`, the sines times
// `direction`: docs/design.md's, with turn(z) = (z.im d, -z.re d). P is a
// constant, so that the loops unroll and the roots' places are known.
template <unsigned P, class R>
[[gnu::always_inline]] inline void butterfly(const ComplexOf<R>* roots, const ComplexOf<R>* a, ComplexOf<R>* b, R direction) {
    constexpr unsigned h = (P - 1) / 2;
    ComplexOf<R> s[h], e[h];
    for (unsigned k = 1; k <= h; ++k) {
        s[k - 1] = {a[k].re + a[P - k].re, a[k].im + a[P - k].im};
        e[k - 1] = {a[k].re - a[P - k].re, a[k].im - a[P - k].im};
    }
    ComplexOf<R> total = a[0];
    for (unsigned k = 0; k < h; ++k) total = {total.re + s[k].re, total.im + s[k].im};
    b[0] = total;
    for (unsigned t = 1; t <= h; ++t) {
        ComplexOf<R> sum = a[0], turned = {R(0), R(0)};
        for (unsigned k = 1; k <= h; ++k) {
            const ComplexOf<R> root = roots[k * t % P];
            sum = {sum.re + s[k - 1].re * root.re, sum.im + s[k - 1].im * root.re};
            const ComplexOf<R> term = {e[k - 1].re * root.im, e[k - 1].im * root.im};
            turned = k == 1 ? term : ComplexOf<R>{turned.re + term.re, turned.im + term.im};
        }
        const ComplexOf<R> turn = {turned.im * direction, turned.re * -direction};
        b[t] = {sum.re + turn.re, sum.im + turn.im};
        b[P - t] = {sum.re - turn.re, sum.im - turn.im};
    }
}

// A factored N: the room of the pairs' transforms ((p - 1) / 2 arrays of m
// values), of s_0's m reals and of its (m + 1) / 2 values, then the most
// room that either plan of m points needs.
template <class R>
std::size_t factored_room(const Plan<R>& plan) {
    const std::size_t m = plan.size / plan.factor, half = (m + 1) / 2;
    const std::size_t inner = std::max(plan.pair_plan->kind->room_size(*plan.pair_plan),
                                       plan.first_plan->kind->room_size(*plan.first_plan));
    return (plan.factor - 1) / 2 * m + 2 * half + inner;
}

// The parts of that room: the pairs' arrays, s_0's reals, its values, and
// the room of the plans of m points.
template <class R>
struct Parts {
    ComplexOf<R>* pairs;
    R* reals;
    ComplexOf<R>* first;
    ComplexOf<R>* inner;
};

template <class R>
Parts<R> parts_of(const Plan<R>& plan, ComplexOf<R>* room) {
    const std::size_t m = plan.size / plan.factor, half = (m + 1) / 2;
    ComplexOf<R>* const reals = room + (plan.factor - 1) / 2 * m;
    return {room, reinterpret_cast<R*>(reals), reals + half, reals + 2 * half};
}

template <class R, unsigned P>
void forward_by(const Plan<R>& plan, const R* in, ComplexOf<R>* out, ComplexOf<R>* room) {
    constexpr unsigned p = P;
    const std::size_t n = plan.size, m = n / p, half = (m + 1) / 2, last = n / 2;
    const auto [pairs, reals, first, inner] = parts_of(plan, room);
    for (std::size_t j = 0; j < m; ++j) {
        const R* x = in + p * j;
        reals[j] = x[0];
        for (unsigned h = 0; h < (p - 1) / 2; ++h) pairs[h * m + j] = {x[2 * h + 1], x[2 * h + 2]};
    }
    for (unsigned h = 0; h < (p - 1) / 2; ++h) {
        plan.pair_plan->kind->transform_in(*plan.pair_plan, pairs + h * m, FFT_FORWARD, inner);
    }
    plan.first_plan->kind->real_forward_in(*plan.first_plan, reals, first, inner);
    const ComplexOf<R>* const twiddles = plan.factor_twiddles;
    ComplexOf<R> a[P], b[P];
    for (std::size_t k = 0; k < m; ++k) {
        const std::size_t mirror = k == 0 ? 0 : m - k;
        a[0] = k < half ? first[k] : ComplexOf<R>{first[mirror].re, -first[mirror].im};
        for (unsigned h = 0; h < (p - 1) / 2; ++h) {
            const ComplexOf<R> z = pairs[h * m + k], zm = pairs[h * m + mirror];
            a[2 * h + 1] = {R(0.5) * (z.re + zm.re), R(0.5) * (z.im - zm.im)};
            a[2 * h + 2] = {R(0.5) * (z.im + zm.im), R(0.5) * (zm.re - z.re)};
        }
        for (unsigned r = 1; r < p; ++r) {
            const ComplexOf<R> w = twiddles[(r - 1) * m + k], y = a[r];
            a[r] = {y.re * w.re + y.im * w.im, y.im * w.re - y.re * w.im};
        }
        butterfly<P>(plan.factor_roots, a, b, R(1));
        for (unsigned q = 0; q < p && k + m * q <= last; ++q) out[k + m * q] = b[q];
    }
    out[0].im = R(0);
}

template <class R, unsigned P>
void inverse_by(const Plan<R>& plan, const ComplexOf<R>* in, R* out, ComplexOf<R>* room) {
    constexpr unsigned p = P;
    const std::size_t n = plan.size, m = n / p, half = (m + 1) / 2, last = n / 2;
    const auto [pairs, reals, first, inner] = parts_of(plan, room);
    const ComplexOf<R>* const twiddles = plan.factor_twiddles;
    const R divisor = static_cast<R>(p);
    ComplexOf<R> a[P], b[P];
    for (std::size_t k = 0; k < m; ++k) {
        for (unsigned q = 0; q < p; ++q) {
            const std::size_t i = k + m * q;
            b[q] = i == 0 ? ComplexOf<R>{in[0].re, R(0)} : i <= last ? in[i] : ComplexOf<R>{in[n - i].re, -in[n - i].im};
        }
        butterfly<P>(plan.factor_roots, b, a, R(-1));
        for (unsigned r = 0; r < p; ++r) a[r] = {a[r].re / divisor, a[r].im / divisor};
        for (unsigned r = 1; r < p; ++r) {
            const ComplexOf<R> w = twiddles[(r - 1) * m + k], y = a[r];
            a[r] = {y.re * w.re - y.im * w.im, y.im * w.re + y.re * w.im};
        }
        if (k < half) first[k] = a[0];
        for (unsigned h = 0; h < (p - 1) / 2; ++h) {
            const ComplexOf<R> u = a[2 * h + 1], v = a[2 * h + 2];
            pairs[h * m + k] = {u.re - v.im, u.im + v.re};
        }
    }
    for (unsigned h = 0; h < (p - 1) / 2; ++h) {
        plan.pair_plan->kind->transform_in(*plan.pair_plan, pairs + h * m, FFT_INVERSE, inner);
    }
    plan.first_plan->kind->real_inverse_in(*plan.first_plan, first, reals, inner);
    for (std::size_t j = 0; j < m; ++j) {
        R* x = out + p * j;
        x[0] = reals[j];
        for (unsigned h = 0; h < (p - 1) / 2; ++h) {
            x[2 * h + 1] = pairs[h * m + j].re;
            x[2 * h + 2] = pairs[h * m + j].im;
        }
    }
}

// The factored transforms, each of its factor.
template <class F>
void by_factor(unsigned p, const F& f) {
    switch (p) {
        case 3: f.template operator()<3>(); break;
        case 5: f.template operator()<5>(); break;
        case 7: f.template operator()<7>(); break;
        case 11: f.template operator()<11>(); break;
        case 13: f.template operator()<13>(); break;
        case 17: f.template operator()<17>(); break;
        case 19: f.template operator()<19>(); break;
        case 23: f.template operator()<23>(); break;
        case 29: f.template operator()<29>(); break;
        default: f.template operator()<31>(); break;
    }
}

template <class R>
void factored_forward_in(const Plan<R>& plan, const R* in, ComplexOf<R>* out, ComplexOf<R>* room) {
    by_factor(plan.factor, [&]<unsigned P>() { forward_by<R, P>(plan, in, out, room); });
}

template <class R>
void factored_inverse_in(const Plan<R>& plan, const ComplexOf<R>* in, R* out, ComplexOf<R>* room) {
    by_factor(plan.factor, [&]<unsigned P>() { inverse_by<R, P>(plan, in, out, room); });
}

template <class R>
constexpr Kind<R> PRIME_REAL = {.real_forward = transform_execute::run_real_forward<R>,
                                .real_inverse = transform_execute::run_real_inverse<R>,
                                .complex_size = half_spectrum_size<R>,
                                .room_size = prime_room<R>,
                                .real_forward_in = prime_forward_in<R>,
                                .real_inverse_in = prime_inverse_in<R>};
template <class R>
constexpr Kind<R> ODD_REAL = {.real_forward = transform_execute::run_real_forward<R>,
                              .real_inverse = transform_execute::run_real_inverse<R>,
                              .complex_size = half_spectrum_size<R>,
                              .room_size = factored_room<R>,
                              .real_forward_in = factored_forward_in<R>,
                              .real_inverse_in = factored_inverse_in<R>};

// The smallest prime factor of an odd size; the size itself for a prime.
std::size_t smallest_factor(std::size_t size) {
    for (std::size_t f = 3; f * f <= size; f += 2) {
        if (size % f == 0) return f;
    }
    return size;
}

}  // namespace

template <class R>
Plan<R>* create_odd_real(const transform_kernels::Kernel& kernel, std::size_t size) {
    const std::size_t p = smallest_factor(size);
    // The factored form takes the factors whose butterflies the mixed-radix
    // loop has; a smallest factor above them (N = 37 x 41, say) is taken as a
    // prime is.
    if (p == size || p > transform_factors::LARGEST_RADIX) {
        Plan<R>* const plan = transform_plan::allocate_plan(sizeof(Plan<R>), size, PRIME_REAL<R>, kernel);
        if (plan == nullptr) return nullptr;
        plan->whole = transform_plan::create<R>(kernel, size);
        if (plan->whole == nullptr) {
            std::free(plan->memory);
            return nullptr;
        }
        return plan;
    }
    const std::size_t m = size / p;
    const std::size_t twiddles_at = to_line(sizeof(Plan<R>));
    const std::size_t roots_at = twiddles_at + (p - 1) * m * sizeof(ComplexOf<R>);
    Plan<R>* const plan =
        transform_plan::allocate_plan(roots_at + p * sizeof(ComplexOf<R>), size, ODD_REAL<R>, kernel);
    if (plan == nullptr) return nullptr;
    plan->factor = static_cast<unsigned>(p);
    plan->pair_plan = transform_plan::create<R>(kernel, m);
    plan->first_plan = plan->pair_plan == nullptr ? nullptr : transform_plan::create_real<R>(kernel, m);
    if (plan->first_plan == nullptr) {
        transform_plan::destroy(plan);
        return nullptr;
    }
    auto* const at = static_cast<unsigned char*>(plan->memory);
    auto* const twiddles = reinterpret_cast<ComplexOf<R>*>(at + twiddles_at);
    auto* const roots = reinterpret_cast<ComplexOf<R>*>(at + roots_at);
    for (std::size_t r = 1; r < p; ++r) {
        for (std::size_t k = 0; k < m; ++k) twiddles[(r - 1) * m + k] = transform_trig::turn_cosine_sine<R>(r * k, size);
    }
    for (std::size_t k = 0; k < p; ++k) roots[k] = transform_trig::turn_cosine_sine<R>(k, p);
    plan->factor_twiddles = twiddles;
    plan->factor_roots = roots;
    return plan;
}

template Plan<double>* create_odd_real<double>(const transform_kernels::Kernel&, std::size_t);
template Plan<float>* create_odd_real<float>(const transform_kernels::Kernel&, std::size_t);

}  // namespace transform_kinds
