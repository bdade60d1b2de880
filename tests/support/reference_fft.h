// The transform written out plainly, one operation after another as the
// engine's arithmetic is defined: a division k / span for every butterfly to
// find its twiddle, and a bit-by-bit reversal for every index of the
// reordering, reading only the plan it is given. The engine must give its
// bits exactly.
#pragma once

#include <cstdint>

#include "transform/fft.h"

// The lowest `bits` bits of v in reverse order, one bit at a time.
inline std::uint16_t reference_bit_reverse(std::uint16_t v, std::int16_t bits) {
    unsigned result = 0;
    unsigned in_mask = 1;
    unsigned out_mask = (1u << bits) >> 1;
    for (std::int16_t bit = 0; bit < bits; ++bit) {
        if ((v & in_mask) != 0) result |= out_mask;
        in_mask <<= 1;
        out_mask >>= 1;
    }
    return static_cast<std::uint16_t>(result);
}

inline int reference_fft(const FftPlan& plan, Complex* data, int direction) {
    if (plan.twiddles == nullptr) return 0;
    const std::uint16_t n = plan.size;
    std::uint16_t half = n;
    std::int16_t shift = plan.log2_size;
    for (std::int16_t stage = 0; stage < plan.log2_size; ++stage) {
        --shift;
        half /= 2;
        std::uint16_t k = 0;
        do {
            const auto span = static_cast<std::uint16_t>(1u << shift);
            for (std::uint16_t j = 0; j < half; ++j) {
                const std::uint16_t t = k / span;
                const double wr = plan.twiddles[t / 2].re;
                const double wi = static_cast<double>(direction) * plan.twiddles[t / 2].im;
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
        const std::uint16_t r = reference_bit_reverse(k, plan.log2_size);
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
