// The SSE2 kernel again, built for AVX processors: the same instructions in
// their three-operand VEX form, which spares the register copies of the
// two-operand form. Called only where the processor has AVX. Nothing here has
// external linkage but the one function, so that no AVX code stands in for
// an inline function of another source file.
#include "transform/sse2_kernel.h"

void transform_kernels::sse2_vex_stages(Complex* data, unsigned log2_size,
                                        const Complex* twiddles, double sine_factor) {
    run_sse2_stages(data, log2_size, twiddles, sine_factor);
}
