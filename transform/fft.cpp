#include "transform/fft.h"

#include "transform/kernels.h"

namespace {

// Puts the values back in natural order: exchanges each pair of elements
// whose indices are each other's bit reversal. The reversed index r of k is
// carried along as k counts up, so that no index is reversed bit by bit.
void reorder(Complex* data, unsigned size) {
    unsigned r = 0;
    for (unsigned k = 0; k < size; ++k) {
        if (r > k) {
            const Complex temporary = data[k];
            data[k] = data[r];
            data[r] = temporary;
        }
        // Add one to r at its top bit: clear its leading ones, set the next.
        unsigned bit = size >> 1;
        while ((r & bit) != 0) {
            r ^= bit;
            bit >>= 1;
        }
        r |= bit;
    }
}

}  // namespace

int transform_kernels::fft_with(const StagesKernel& kernel, Complex* data, int direction) {
    if (fft_plan.twiddles == nullptr) return 0;
    const unsigned size = fft_plan.size;
    const auto log2_size = static_cast<unsigned>(fft_plan.log2_size);

    kernel.run(data, log2_size, fft_plan.twiddles, static_cast<double>(direction));
    reorder(data, size);

    if (direction == FFT_INVERSE) {
        // N is a power of two, so x * (1/N) is exact scaling, the same bits
        // as x / N for every x, and faster.
        const double reciprocal = 1.0 / static_cast<double>(size);
        for (unsigned k = 0; k < size; ++k) {
            data[k].re *= reciprocal;
            data[k].im *= reciprocal;
        }
    }
    return 0;
}

int fft(Complex* data, int direction) {
    return transform_kernels::fft_with(transform_kernels::fastest_kernel(), data, direction);
}
