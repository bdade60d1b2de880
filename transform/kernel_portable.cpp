#include "transform/kernels.h"
#include "transform/scalar_lanes.h"
#include "transform/stages.h"

void transform_kernels::portable_stages(Complex* data, unsigned log2_size,
                                        const Complex* twiddles, double sine_factor) {
    Stages<ScalarLanes>(twiddles, sine_factor).run(data, log2_size);
}
