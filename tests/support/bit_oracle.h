// SPDX-License-Identifier: MIT
// The transform written out plainly, one operation after another as the
// engine's arithmetic is defined: a division k / span for every butterfly to
// find its twiddle, and a bit-by-bit reversal for every index of the
// reordering, reading only the plan it is given. The engine must give its
// bits exactly.
#pragma once

#include <type_traits>

#include <cstddef>

#include "transform/fft.h"

// The lowest `bits` bits of v in reverse order, one bit at a time.
inline std::size_t reference_bit_reverse(std::size_t v, unsigned bits) {
    std::size_t result = 0;
    std::size_t in_mask = 1;
    std::size_t out_mask = (std::size_t{1} << bits) >> 1;
    for (unsigned bit = 0; bit < bits; ++bit) {
        if ((v & in_mask) != 0) result |= out_mask;
        in_mask <<= 1;
        out_mask >>= 1;
    }
    return result;
}

// The transform of the 2^log2_size values at data with the table at
// `twiddles`, of any size.
template <class V, class R = std::remove_cv_t<decltype(V::re)>>
void reference_transform(unsigned log2_size, const V* twiddles, V* data, int direction) {
    const std::size_t n = std::size_t{1} << log2_size;
    std::size_t half = n;
    unsigned shift = log2_size;
    for (unsigned stage = 0; stage < log2_size; ++stage) {
        --shift;
        half /= 2;
        std::size_t k = 0;
        do {
            const std::size_t span = std::size_t{1} << shift;
            for (std::size_t j = 0; j < half; ++j) {
                const std::size_t t = k / span;
                const R wr = twiddles[t / 2].re;
                const R wi = static_cast<R>(direction) * twiddles[t / 2].im;
                const ComplexOf<R> a = data[k];
                const ComplexOf<R> b = data[k + half];
                const R tr = b.re * wr + b.im * wi;
                const R ti = b.im * wr - b.re * wi;
                data[k + half] = {a.re - tr, a.im - ti};
                data[k] = {a.re + tr, a.im + ti};
                ++k;
            }
            k += half;
        } while (k + 1 < n);
    }
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t r = reference_bit_reverse(k, log2_size);
        if (r > k) {
            const ComplexOf<R> temporary = data[k];
            data[k] = data[r];
            data[r] = temporary;
        }
    }
    if (direction == FFT_INVERSE) {
        for (std::size_t k = 0; k < n; ++k) {
            data[k].re /= static_cast<R>(n);
            data[k].im /= static_cast<R>(n);
        }
    }
}

inline int reference_fft(const FftPlan& plan, Complex* data, int direction) {
    if (plan.twiddles == nullptr) return 0;
    reference_transform(static_cast<unsigned>(plan.log2_size), plan.twiddles, data, direction);
    return 0;
}
