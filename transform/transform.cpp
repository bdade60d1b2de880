// The transform: the kernel's unscaled transform of the plan's size, then
// the scaling of the inverse; with a plan of the caller's or the process-wide
// one, and the fastest kernel.
#include "transform/transform.h"

#include <cstddef>

#include "transform/fft.h"
#include "transform/registry.h"

void transform_kernels::transform_with(const Kernel& kernel, unsigned log2_size, const Complex* table,
                                       Complex* data, int direction) {
    kernel.transforms->of[log2_size](data, log2_size, table, static_cast<double>(direction));

    if (direction == FFT_INVERSE) {
        // N is a power of two, so x * (1/N) is exact scaling, the same bits
        // as x / N for every x, and faster.
        const std::size_t size = std::size_t{1} << log2_size;
        const double reciprocal = 1.0 / static_cast<double>(size);
        for (std::size_t k = 0; k < size; ++k) {
            data[k].re *= reciprocal;
            data[k].im *= reciprocal;
        }
    }
}

int transform_kernels::fft_with(const Kernel& kernel, const FftPlan& plan, Complex* data, int direction) {
    if (plan.twiddles == nullptr) return 0;
    transform_with(kernel, static_cast<unsigned>(plan.log2_size), plan.twiddles, data, direction);
    return 0;
}

int fft_with_plan(const FftPlan* plan, Complex* data, int direction) {
    if (plan == nullptr) return 0;
    return transform_kernels::fft_with(transform_kernels::fastest_kernel(), *plan, data, direction);
}

int fft(Complex* data, int direction) { return fft_with_plan(&fft_plan, data, direction); }
