// SPDX-License-Identifier: MIT
// The split step of the real-input transform. Its bits are the real
// transform's definition, the same on every kernel, written here once as a
// plain loop:
//
// The N real values x are taken as M = N/2 complex values
// z[k] = x[2k] + i*x[2k+1], whose complex transform Z the engine computes;
// the split makes X[0] to X[M] of x from Z, and the inverse split makes Z
// back from X. With W[k] = twiddle(k, log2 N) = (c, s), the cosine and sine
// of 2*pi*k/N (the N-point table's values), in this order of operations:
//
//   forward, X[0] = (Z[0].re + Z[0].im, 0), X[M] = (Z[0].re - Z[0].im, 0),
//   and for k = 1 to M - 1, with A = Z[k] and B = Z[M - k]:
//     sr = A.re + B.re   si = A.im - B.im   dr = A.re - B.re   di = A.im + B.im
//     X[k].re = R(0.5) * ((sr + c*di) - s*dr)
//     X[k].im = R(0.5) * ((si - c*dr) - s*di)
//
//   inverse, with the imaginary parts of X[0] and X[M] taken as zero:
//     Z[0] = (R(0.5) * (X[0].re + X[M].re), R(0.5) * (X[0].re - X[M].re)),
//   and for k = 1 to M - 1, with A = X[k] and B = X[M - k]:
//     sr = A.re + B.re   si = A.im - B.im   dr = A.re - B.re   di = A.im + B.im
//     Z[k].re = R(0.5) * ((sr - c*di) - s*dr)
//     Z[k].im = R(0.5) * ((si + c*dr) - s*di)
//   and then the complex inverse of Z, divided by M: x, divided by N in all.
//
// Each kernel runs the loop in its own vectors: W values of k at a time side
// by side in the lanes of the compiler's vectors of W reals, real parts
// apart from imaginary ones. Each lane runs exactly the loop's operations on
// its own k, so the bits are the loop's at every W. The values of M - k run downwards: they are
// loaded as W values below M - k and reversed in the register.
// This header is included by each kernel's own source file only.
#pragma once

#include <cstddef>
#include <cstring>

#include "transform/ground.h"
#include "transform/kernels/shuffles.h"

namespace {

template <class R, unsigned W>
struct SplitLoops {
    using Value = ComplexOf<R>;
    // The loop's values for one k, with A = Z[k] (X[k]), B = Z[M - k].
    static Value forward_value(const Value& a, const Value& b, const Value& w) {
        const R sr = a.re + b.re, si = a.im - b.im, dr = a.re - b.re, di = a.im + b.im;
        return {R(0.5) * ((sr + w.re * di) - w.im * dr), R(0.5) * ((si - w.re * dr) - w.im * di)};
    }
    static Value inverse_value(const Value& a, const Value& b, const Value& w) {
        const R sr = a.re + b.re, si = a.im - b.im, dr = a.re - b.re, di = a.im + b.im;
        return {R(0.5) * ((sr - w.re * di) - w.im * dr), R(0.5) * ((si + w.re * dr) - w.im * di)};
    }

#if defined(__GNUC__)
    typedef R Reals __attribute__((vector_size(W * sizeof(R))));
    struct Split {
        Reals re, im;
    };

    // Lane k of the result: lane 2k (EVEN) or 2k + 1 (ODD) of a and b
    // together; REVERSED, lane W - 1 - k of a.
    static constexpr auto EVEN = [](unsigned k) { return 2 * k; };
    static constexpr auto ODD = [](unsigned k) { return 2 * k + 1; };
    static constexpr auto REVERSED = [](unsigned k) { return W - 1 - k; };
    // Lane k of the result: value k / 2 of a and b, its real part where k is
    // even (LOW: of the first W / 2 values, HIGH: of the others).
    static constexpr auto LOW = [](unsigned k) { return k % 2 == 0 ? k / 2 : W + k / 2; };
    static constexpr auto HIGH = [](unsigned k) { return k % 2 == 0 ? W / 2 + k / 2 : W + W / 2 + k / 2; };

    [[gnu::always_inline]] static Reals load_reals(const R* p) {
        Reals r;
        std::memcpy(&r, p, sizeof r);
        return r;
    }
    [[gnu::always_inline]] static void store_reals(R* p, const Reals& r) { std::memcpy(p, &r, sizeof r); }

    // Values p[0] to p[W - 1]; and p[0], p[-1], ... p[1 - W], in that order.
    [[gnu::always_inline]] static Split load(const Value* p) {
        const Reals low = load_reals(&p[0].re), high = load_reals(&p[W / 2].re);
        return {shuffle(low, high, EVEN), shuffle(low, high, ODD)};
    }
    [[gnu::always_inline]] static Split load_down(const Value* p) {
        const Split up = load(p + 1 - W);
        return {shuffle(up.re, up.re, REVERSED), shuffle(up.im, up.im, REVERSED)};
    }
    [[gnu::always_inline]] static void store(Value* p, const Split& v) {
        store_reals(&p[0].re, shuffle(v.re, v.im, LOW));
        store_reals(&p[W / 2].re, shuffle(v.re, v.im, HIGH));
    }
    [[gnu::always_inline]] static void store_down(Value* p, const Split& v) {
        store(p + 1 - W, {shuffle(v.re, v.re, REVERSED), shuffle(v.im, v.im, REVERSED)});
    }

    [[gnu::always_inline]] static Split forward_values(const Split& a, const Split& b, const Split& w) {
        const Reals sr = a.re + b.re, si = a.im - b.im, dr = a.re - b.re, di = a.im + b.im;
        return {R(0.5) * ((sr + w.re * di) - w.im * dr), R(0.5) * ((si - w.re * dr) - w.im * di)};
    }
    [[gnu::always_inline]] static Split inverse_values(const Split& a, const Split& b, const Split& w) {
        const Reals sr = a.re + b.re, si = a.im - b.im, dr = a.re - b.re, di = a.im + b.im;
        return {R(0.5) * ((sr - w.re * di) - w.im * dr), R(0.5) * ((si + w.re * dr) - w.im * di)};
    }
#endif

    // X from Z in place; k and M - k are taken together.
    static void forward(const Value* twiddles, Value* data, std::size_t half) {
        const Value first = data[0];
        data[0] = {first.re + first.im, 0.0};
        data[half] = {first.re - first.im, 0.0};
        std::size_t k = 1, m = half - 1;
#if defined(__GNUC__)
        // k to k + W - 1 against m down to m - W + 1, while the two stay apart.
        for (; k + 2 * W - 1 <= m; k += W, m -= W) {
            const Split a = load(data + k);
            const Split b = load_down(data + m);
            store(data + k, forward_values(a, b, load(twiddles + k)));
            store_down(data + m, forward_values(b, a, load_down(twiddles + m)));
        }
#endif
        for (; k <= m; ++k, --m) {
            const Value a = data[k];
            const Value b = data[m];
            data[k] = forward_value(a, b, twiddles[k]);
            if (m != k) data[m] = forward_value(b, a, twiddles[m]);
        }
    }

    // Z[0] to Z[M - 1] at `out` from X[0] to X[M] at `in`, which may be
    // the same place: k and M - k are taken together.
    static void inverse(const Value* twiddles, const Value* in, Value* out, std::size_t half) {
        const Value first = in[0], last = in[half];
        out[0] = {R(0.5) * (first.re + last.re), R(0.5) * (first.re - last.re)};
        std::size_t k = 1, m = half - 1;
#if defined(__GNUC__)
        for (; k + 2 * W - 1 <= m; k += W, m -= W) {
            const Split a = load(in + k);
            const Split b = load_down(in + m);
            store(out + k, inverse_values(a, b, load(twiddles + k)));
            store_down(out + m, inverse_values(b, a, load_down(twiddles + m)));
        }
#endif
        for (; k <= m; ++k, --m) {
            const Value a = in[k];
            const Value b = in[m];
            out[k] = inverse_value(a, b, twiddles[k]);
            if (m != k) out[m] = inverse_value(b, a, twiddles[m]);
        }
    }
};

}  // namespace
