// The transform written out plainly, one operation after another as the
// engine's arithmetic is defined: a division k / span for every butterfly to
// find its twiddle, and a bit-by-bit reversal for every index of the
// reordering. The engine must give its bits exactly.
#pragma once

#include <cstdint>

#include "transform/fft.h"

inline int reference_fft(Complex* data, int direction) {
    if (fft_plan.twiddles == nullptr) return 0;
    const std::uint16_t n = fft_plan.size;
    std::uint16_t half = n;
    std::int16_t shift = fft_plan.log2_size;
    for (std::int16_t stage = 0; stage < fft_plan.log2_size; ++stage) {
        --shift;
        half /= 2;
        std::uint16_t k = 0;
        do {
            const auto span = static_cast<std::uint16_t>(1u << shift);
            for (std::uint16_t j = 0; j < half; ++j) {
                const std::uint16_t t = k / span;
                const double wr = fft_plan.twiddles[t / 2].re;
                const double wi = static_cast<double>(direction) * fft_plan.twiddles[t / 2].im;
                const Complex a = data[k];
                const Complex b = data[k + half];
                const double tr = b.re * wr + b.im * wi;
                const double ti = b.im * wr - b.re * wi;
                data[k + half] = {a.re - tr, a.im - ti};
                data[k] = {a.re + tr, a.im + ti};
                ++k;
            }
            k += half;
        } while (k < n - 1);
    }
    for (std::uint16_t k = 0; k < n; ++k) {
        const std::uint16_t r = bit_reverse(k);
        if (r > k) {
            const Complex temporary = data[k];
            data[k] = data[r];
            data[r] = temporary;
        }
    }
    if (direction == FFT_INVERSE) {
        for (std::uint16_t k = 0; k < n; ++k) {
            data[k].re /= static_cast<double>(n);
            data[k].im /= static_cast<double>(n);
        }
    }
    return 0;
}
