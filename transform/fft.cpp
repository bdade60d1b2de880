#include "transform/fft.h"

#include "transform/kernels.h"

int transform_kernels::fft_with(const StagesKernel& kernel, Complex* data, int direction) {
    if (fft_plan.twiddles == nullptr) return 0;
    const unsigned size = fft_plan.size;
    const auto log2_size = static_cast<unsigned>(fft_plan.log2_size);

    kernel.run(data, log2_size, fft_plan.twiddles, static_cast<double>(direction));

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
