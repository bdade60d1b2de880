#include "transform/fft.h"

namespace {

// Puts the values back in natural order, exchanging each pair of elements
// whose indices are each other's bit reversal.
void reorder(Complex* data, std::uint16_t size) {
    for (std::uint16_t k = 0; k < size; ++k) {
        const std::uint16_t r = bit_reverse(k);
        if (r > k) {
            const Complex temporary = data[k];
            data[k] = data[r];
            data[r] = temporary;
        }
    }
}

}  // namespace

int fft(Complex* data, int direction) {
    const std::uint16_t size = fft_plan.size;
    if (fft_plan.twiddles == nullptr) return 0;

    const double sine_factor = static_cast<double>(direction);
    std::uint16_t half = size;
    for (std::int16_t stage = 0; stage < fft_plan.log2_size; ++stage) {
        half /= 2;
        // Group g pairs the elements 2g*half + j and (2g+1)*half + j and
        // uses twiddle entry g.
        std::uint16_t group = 0;
        for (unsigned start = 0; start < size; start += 2u * half, ++group) {
            const double wr = fft_plan.twiddles[group].re;
            const double wi = sine_factor * fft_plan.twiddles[group].im;
            for (unsigned k = start; k < start + half; ++k) {
                const Complex a = data[k];
                const Complex b = data[k + half];
                const double tr = b.re * wr + b.im * wi;
                const double ti = b.im * wr - b.re * wi;
                data[k + half] = {a.re - tr, a.im - ti};
                data[k] = {a.re + tr, a.im + ti};
            }
        }
    }
    reorder(data, size);

    if (direction == FFT_INVERSE) {
        const double n = static_cast<double>(size);
        for (std::uint16_t k = 0; k < size; ++k) {
            data[k].re /= n;
            data[k].im /= n;
        }
    }
    return 0;
}
