// SPDX-License-Identifier: MIT
// The split step's loops, as real_split.h writes them. Each k and M - k are
// taken together, so that the forward split runs in place. Two of them at a
// time run side by side in the two lanes of the compiler's vectors, where it
// has them: each lane runs exactly the loop's operations on its own k, so
// the bits are the loop's.
#include "transform/real_split.h"

namespace transform_real {

namespace {

struct Sums {
    double sr, si, dr, di;
};

Sums sums_of(const Complex& a, const Complex& b) {
    return {a.re + b.re, a.im - b.im, a.re - b.re, a.im + b.im};
}

Complex forward_value(const Sums& v, const Complex& w) {
    return {0.5 * ((v.sr + w.re * v.di) - w.im * v.dr), 0.5 * ((v.si - w.re * v.dr) - w.im * v.di)};
}

Complex inverse_value(const Sums& v, const Complex& w) {
    return {0.5 * ((v.sr - w.re * v.di) - w.im * v.dr), 0.5 * ((v.si + w.re * v.dr) - w.im * v.di)};
}

#if defined(__GNUC__)
typedef double Pair __attribute__((vector_size(16)));

struct Split {
    Pair re, im;
};

// Values p[0] and p[1], real parts apart from imaginary ones; and the same
// of p[0] and p[-1], in that order.
Split load(const Complex* p) { return {Pair{p[0].re, p[1].re}, Pair{p[0].im, p[1].im}}; }
Split load_down(const Complex* p) { return {Pair{p[0].re, p[-1].re}, Pair{p[0].im, p[-1].im}}; }
void store(Complex* p, const Split& v) {
    p[0] = {v.re[0], v.im[0]};
    p[1] = {v.re[1], v.im[1]};
}
void store_down(Complex* p, const Split& v) {
    p[0] = {v.re[0], v.im[0]};
    p[-1] = {v.re[1], v.im[1]};
}

// forward_value of sums_of(a, b), lane by lane.
Split forward_values(const Split& a, const Split& b, const Split& w) {
    const Pair sr = a.re + b.re, si = a.im - b.im, dr = a.re - b.re, di = a.im + b.im;
    return {0.5 * ((sr + w.re * di) - w.im * dr), 0.5 * ((si - w.re * dr) - w.im * di)};
}
Split inverse_values(const Split& a, const Split& b, const Split& w) {
    const Pair sr = a.re + b.re, si = a.im - b.im, dr = a.re - b.re, di = a.im + b.im;
    return {0.5 * ((sr - w.re * di) - w.im * dr), 0.5 * ((si + w.re * dr) - w.im * di)};
}
#endif

}  // namespace

void split_forward(const Complex* twiddles, Complex* data, std::size_t half) {
    const Complex first = data[0];
    data[0] = {first.re + first.im, 0.0};
    data[half] = {first.re - first.im, 0.0};
    std::size_t k = 1, m = half - 1;
#if defined(__GNUC__)
    // k, k + 1 against m, m - 1, while the two pairs stay apart.
    for (; k + 2 < m; k += 2, m -= 2) {
        const Split a = load(data + k);
        const Split b = load_down(data + m);
        store(data + k, forward_values(a, b, load(twiddles + k)));
        store_down(data + m, forward_values(b, a, load_down(twiddles + m)));
    }
#endif
    for (; k <= m; ++k, --m) {
        const Complex a = data[k];
        const Complex b = data[m];
        data[k] = forward_value(sums_of(a, b), twiddles[k]);
        if (m != k) data[m] = forward_value(sums_of(b, a), twiddles[m]);
    }
}

void split_inverse(const Complex* twiddles, const Complex* in, Complex* out, std::size_t half) {
    out[0] = {0.5 * (in[0].re + in[half].re), 0.5 * (in[0].re - in[half].re)};
    std::size_t k = 1;
#if defined(__GNUC__)
    for (; k + 1 < half; k += 2) {
        store(out + k, inverse_values(load(in + k), load_down(in + half - k), load(twiddles + k)));
    }
#endif
    for (; k < half; ++k) out[k] = inverse_value(sums_of(in[k], in[half - k]), twiddles[k]);
}

}  // namespace transform_real
