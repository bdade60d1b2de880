// SPDX-License-Identifier: MIT
// The split step's loops, as real_split.h writes them. Each k and M - k are
// taken together, so that the forward split runs in place.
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

}  // namespace

void split_forward(const Complex* twiddles, Complex* data, std::size_t half) {
    const Complex first = data[0];
    data[0] = {first.re + first.im, 0.0};
    data[half] = {first.re - first.im, 0.0};
    for (std::size_t k = 1, m = half - 1; k <= m; ++k, --m) {
        const Complex a = data[k];
        const Complex b = data[m];
        data[k] = forward_value(sums_of(a, b), twiddles[k]);
        if (m != k) data[m] = forward_value(sums_of(b, a), twiddles[m]);
    }
}

void split_inverse(const Complex* twiddles, const Complex* in, Complex* out, std::size_t half) {
    out[0] = {0.5 * (in[0].re + in[half].re), 0.5 * (in[0].re - in[half].re)};
    for (std::size_t k = 1; k < half; ++k) out[k] = inverse_value(sums_of(in[k], in[half - k]), twiddles[k]);
}

}  // namespace transform_real
