#include "transform/sse2_kernel.h"

void transform_kernels::sse2_stages(Complex* data, unsigned log2_size, const Complex* twiddles,
                                    double sine_factor) {
    run_sse2_stages(data, log2_size, twiddles, sine_factor);
}
