// SPDX-License-Identifier: MIT
// The correctly rounded cosine and sine, on double-double arithmetic: each
// value a pair hi + lo of doubles, the error-free sums and products of
// Knuth and Dekker (no fused multiply-add, which the build forbids).
#include "transform/cosine_sine.h"

#include <cmath>
#include <limits>

// Double-double arithmetic, and the promise, need every double operation
// rounded once to a double: not the x87's 80-bit registers.
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
#error "the engine needs IEEE double arithmetic, not the x87's: build with -msse2 -mfpmath=sse"
#endif

namespace transform_trig {

namespace {

struct DD {
    double hi, lo;
};

constexpr DD two_sum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// For |a| ≥ |b|.
constexpr DD fast_two_sum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a = hi + lo, each of 26 bits at most (Dekker's split).
constexpr DD split(double a) {
    const double c = 134217729.0 * a;
    const double hi = c - (c - a);
    return {hi, a - hi};
}

constexpr DD two_product(double a, double b) {
    const double p = a * b;
    const DD x = split(a), y = split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

constexpr DD add(DD x, DD y) {
    DD s = two_sum(x.hi, y.hi);
    const DD t = two_sum(x.lo, y.lo);
    s = fast_two_sum(s.hi, s.lo + t.hi);
    return fast_two_sum(s.hi, s.lo + t.lo);
}

constexpr DD negated(DD x) { return {-x.hi, -x.lo}; }

constexpr DD multiply(DD x, DD y) {
    const DD p = two_product(x.hi, y.hi);
    return fast_two_sum(p.hi, p.lo + (x.hi * y.lo + x.lo * y.hi));
}

constexpr DD divide(DD x, double d) {
    const double q = x.hi / d;
    const DD p = two_product(q, d);
    return fast_two_sum(q, (((x.hi - p.hi) - p.lo) + x.lo) / d);
}

// cos x and sin x of a double-double x, |x| ≤ π/4, from `terms` terms of
// their series, in Horner's order.
struct Pair {
    DD cos, sin;
};

// The series' factors 1 / ((2n - 1)·2n) and 1 / (2n·(2n + 1)), in
// double-double, for n to MOST_TERMS.
constexpr int MOST_TERMS = 15;
struct Factors {
    DD cos[MOST_TERMS + 1], sin[MOST_TERMS + 1];
};
constexpr Factors make_factors() {
    Factors f{};
    for (int n = 1; n <= MOST_TERMS; ++n) {
        f.cos[n] = divide({1.0, 0.0}, static_cast<double>((2 * n - 1) * (2 * n)));
        f.sin[n] = divide({1.0, 0.0}, static_cast<double>((2 * n) * (2 * n + 1)));
    }
    return f;
}
constexpr Factors FACTORS = make_factors();

constexpr Pair series(DD x, int terms) {
    const DD x2 = multiply(x, x);
    DD c{1.0, 0.0}, s{1.0, 0.0};
    for (int n = terms; n >= 1; --n) {
        c = add({1.0, 0.0}, negated(multiply(multiply(x2, c), FACTORS.cos[n])));
        s = add({1.0, 0.0}, negated(multiply(multiply(x2, s), FACTORS.sin[n])));
    }
    return {c, multiply(x, s)};
}

// π in two parts, and π/256 in three: the first two of 45 bits, so that j
// times them is exact for every j to 256.
constexpr double PI_HI = 0x1.921fb54442d18p+1;
constexpr double PI_LO = 0x1.1a62633145c07p-53;
constexpr double STEP_1 = 0x1.921fb54442ep-7;
constexpr double STEP_2 = -0x1.cf72cece676p-52;
constexpr double STEP_3 = 0x1.701b839a25205p-99;
constexpr double STEPS_PER_RADIAN = 0x1.45f306dc9c883p+6;  // 256/π
constexpr int STEPS = 256;                                 // of π/256 to π

// cos and sin of j·π/256, from the series of an angle no more than π/4:
// j = 128q + m, and for m above 64 the angle (128 - m)·π/256 with the two
// swapped, then turned by q quarter turns.
constexpr Pair step(int j) {
    const int q = j / 128, m = j % 128;
    const int k = m <= 64 ? m : 128 - m;
    // k·π/256 in double-double: k·π exactly in parts, scaled by 2^-8.
    const DD product = add(two_product(PI_HI, k), two_product(PI_LO, k));
    Pair p = series({product.hi / 256, product.lo / 256}, MOST_TERMS);
    if (m > 64) p = {p.sin, p.cos};
    if (q == 1) return {negated(p.sin), p.cos};
    if (q == 2) return {negated(p.cos), negated(p.sin)};
    return p;
}

struct Steps {
    Pair of[STEPS + 1];
};

constexpr Steps make_steps() {
    Steps steps{};
    for (int j = 0; j <= STEPS; ++j) steps.of[j] = step(j);
    return steps;
}

constexpr Steps STEP_TABLE = make_steps();

// θ = j·π/256 + u, u in double-double, exactly to about 2^-150.
struct Reduced {
    int j;
    DD u;
};

// The same of θ = hi + lo in double-double, 0 ≤ θ ≤ π/4.
Reduced reduce(DD theta) {
    const int j = static_cast<int>(theta.hi * STEPS_PER_RADIAN + 0.5);
    const double jd = j;
    const DD s = two_sum(theta.hi, -(jd * STEP_1));
    const DD t = two_sum(s.hi, -(jd * STEP_2));
    return {j, two_sum(t.hi, ((t.lo + s.lo) + theta.lo) - jd * STEP_3)};
}

Reduced reduce(double theta) {
    const int j = static_cast<int>(theta * STEPS_PER_RADIAN + 0.5);
    const double jd = j;
    const DD s = two_sum(theta, -(jd * STEP_1));
    const DD t = two_sum(s.hi, -(jd * STEP_2));
    return {j, two_sum(t.hi, (t.lo + s.lo) - jd * STEP_3)};
}

// The nearest double to hi + lo, where the exact value lies within
// `bound` of it; false where some value in that reach rounds otherwise.
bool rounds_alike(DD value, double bound, double& rounded) {
    rounded = value.hi + value.lo;
    return value.hi + (value.lo - bound) == rounded && value.hi + (value.lo + bound) == rounded;
}

// The nearest float to hi + lo, the same way. The midpoints between floats
// are doubles, and hi's distance from one near it is exact (the two are
// within a factor of two), so the exact value's side of each midpoint is
// the sign of that distance plus lo, found without rounding to a double
// first.
bool rounds_alike(DD parts, double bound, float& rounded) {
    // hi the nearest double to the value, so that the float nearest it is
    // the value's or next to it.
    const DD value = fast_two_sum(parts.hi, parts.lo);
    if (value.hi == 0) {
        rounded = 0.0f;
        return true;
    }
    constexpr float LOWEST = -std::numeric_limits<float>::infinity();
    constexpr float HIGHEST = std::numeric_limits<float>::infinity();
    float f = static_cast<float>(value.hi);
    double below = 0, above = 0;
    const auto measure = [&] {
        below = value.hi - (static_cast<double>(f) + static_cast<double>(std::nextafter(f, LOWEST))) * 0.5;
        above = value.hi - (static_cast<double>(f) + static_cast<double>(std::nextafter(f, HIGHEST))) * 0.5;
    };
    measure();
    if (below + value.lo <= 0) {
        f = std::nextafter(f, LOWEST);
        measure();
    } else if (above + value.lo >= 0) {
        f = std::nextafter(f, HIGHEST);
        measure();
    }
    rounded = f;
    return below + (value.lo - bound) > 0 && above + (value.lo + bound) < 0;
}

// The bound of each path's error, relative to the value: the quick path's
// below 2^-64, the accurate one's below 2^-98 (the comments in `quick`
// give the terms), taken four times over.
constexpr double QUICK_BOUND = 0x1p-62;
constexpr double ACCURATE_BOUND = 0x1p-96;

// The quick path: the series of u to the terms that matter at 2^-70 of the
// result, their small parts in doubles. With C = C.hi + C.lo and u = uh +
// ul, cos u = 1 + pc and sin u = u + ps:
//   cos θ = C.hi − S.hi·uh + (C.lo + C.hi·pc − S.hi·ul − S.lo·uh − S.hi·ps)
//   sin θ = S.hi + C.hi·uh + (S.lo + S.hi·pc + C.hi·ul + C.lo·uh + C.hi·ps)
// S.hi·uh and C.hi·uh exactly. pc ≈ −u²/2 is below 2^-15.6, so its
// rounding, the largest error, is below 2^-69 of C; where C or S is small,
// so are the terms that it multiplies.
struct Quick {
    DD cos, sin;
};

Quick quick(const Reduced& r) {
    const Pair& cs = STEP_TABLE.of[r.j];
    const double uh = r.u.hi, ul = r.u.lo;
    const double u2 = uh * uh;
    const double pc = (-(u2 * 0.5) + u2 * u2 * (1.0 / 24 + u2 * (-1.0 / 720 + u2 * (1.0 / 40320)))) - uh * ul;
    const double ps = uh * u2 * (-1.0 / 6 + u2 * (1.0 / 120 + u2 * (-1.0 / 5040 + u2 * (1.0 / 362880))));
    const DD s_u = two_product(cs.sin.hi, uh);
    const DD c_u = two_product(cs.cos.hi, uh);
    const DD cos_sum = two_sum(cs.cos.hi, -s_u.hi);
    const DD sin_sum = two_sum(cs.sin.hi, c_u.hi);
    const double cos_rest =
        (cs.cos.lo + cs.cos.hi * pc) - (s_u.lo + (cs.sin.hi * ul + cs.sin.lo * uh + cs.sin.hi * ps));
    const double sin_rest = (cs.sin.lo + cs.sin.hi * pc) + (c_u.lo + (cs.cos.hi * ul + cs.cos.lo * uh + cs.cos.hi * ps));
    return {{cos_sum.hi, cos_sum.lo + cos_rest}, {sin_sum.hi, sin_sum.lo + sin_rest}};
}

// The accurate path: everything in double-double.
Pair accurate(const Reduced& r) {
    const Pair& cs = STEP_TABLE.of[r.j];
    const Pair u = series(r.u, 7);
    return {add(multiply(cs.cos, u.cos), negated(multiply(cs.sin, u.sin))),
            add(multiply(cs.sin, u.cos), multiply(cs.cos, u.sin))};
}

double magnitude(double x) { return x < 0 ? -x : x; }

// Each correctly rounded to R, from the reduced angle.
template <class R>
ComplexOf<R> rounded(const Reduced& r) {
    const Quick q = quick(r);
    ComplexOf<R> result{};
    if (rounds_alike(q.cos, magnitude(q.cos.hi) * QUICK_BOUND, result.re) &&
        rounds_alike(q.sin, magnitude(q.sin.hi) * QUICK_BOUND, result.im)) {
        return result;
    }
    // Near a rounding boundary: the accurate path, whose rounding is taken
    // even where it, too, cannot be sure (the exhaustive checks found none).
    const Pair p = accurate(r);
    rounds_alike(p.cos, magnitude(p.cos.hi) * ACCURATE_BOUND, result.re);
    rounds_alike(p.sin, magnitude(p.sin.hi) * ACCURATE_BOUND, result.im);
    return result;
}

template <class R>
R without_negative_zero(R x) { return x == 0 ? R(0) : x; }

}  // namespace

template <class R>
ComplexOf<R> cosine_sine(double theta) { return rounded<R>(reduce(theta)); }

template <class R>
ComplexOf<R> turn_cosine_sine(std::uint64_t r, std::uint64_t n) {
    // r/n of a turn is quadrant q and rest/n of a quarter turn; past half of
    // it, the rest of the quarter from the other side, cosine and sine
    // exchanged.
    const std::uint64_t quarters = 4 * (r % n);
    const std::uint64_t quadrant = quarters / n;
    std::uint64_t rest = quarters % n;
    const bool exchanged = 2 * rest > n;
    if (exchanged) rest = n - rest;
    // rest/n · π/2 ≤ π/4 in double-double: rest·π exactly in parts, divided
    // by n, halved exactly.
    const auto k = static_cast<double>(rest);
    const DD product = add(two_product(PI_HI, k), two_product(PI_LO, k));
    const DD angle = divide(product, static_cast<double>(n));
    ComplexOf<R> c = rounded<R>(reduce(DD{angle.hi / 2, angle.lo / 2}));
    if (exchanged) c = {c.im, c.re};
    switch (quadrant) {
        case 1:
            c = {-c.im, c.re};
            break;
        case 2:
            c = {-c.re, -c.im};
            break;
        case 3:
            c = {c.im, -c.re};
            break;
        default:
            break;
    }
    return {without_negative_zero(c.re), without_negative_zero(c.im)};
}

template <class R>
ComplexOf<R> accurate_cosine_sine(double theta) {
    const Pair p = accurate(reduce(theta));
    ComplexOf<R> result{};
    rounds_alike(p.cos, 0.0, result.re);
    rounds_alike(p.sin, 0.0, result.im);
    return result;
}

template <class R>
bool quick_path_decides(double theta) {
    const Quick q = quick(reduce(theta));
    R c = 0, s = 0;
    return rounds_alike(q.cos, magnitude(q.cos.hi) * QUICK_BOUND, c) &&
           rounds_alike(q.sin, magnitude(q.sin.hi) * QUICK_BOUND, s);
}

#define FFTDEMO_TRIG(R)                                                  \
    template ComplexOf<R> cosine_sine<R>(double);                        \
    template ComplexOf<R> turn_cosine_sine<R>(std::uint64_t, std::uint64_t); \
    template ComplexOf<R> accurate_cosine_sine<R>(double);               \
    template bool quick_path_decides<R>(double);
FFTDEMO_TRIG(double)
FFTDEMO_TRIG(float)
#undef FFTDEMO_TRIG

}  // namespace transform_trig
