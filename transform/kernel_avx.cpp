// Built with AVX enabled, and called only where the processor has it. Nothing
// here has external linkage but the one function, so that no AVX code stands
// in for an inline function of another source file.
#include "transform/avx_lanes.h"
#include "transform/kernels.h"
#include "transform/stages.h"

void transform_kernels::avx_stages(Complex* data, unsigned log2_size, const Complex* twiddles,
                                   double sine_factor) {
    Stages<AvxLanes>(twiddles, sine_factor).run(data, log2_size);
}
