// The SSE2 kernel, compiled by each source file that builds it for its own
// instruction set; everything here has internal linkage.
#pragma once

#include "transform/kernels.h"
#include "transform/sse2_lanes.h"
#include "transform/stages.h"

namespace {

void run_sse2_stages(Complex* data, unsigned log2_size, const Complex* twiddles,
                     double sine_factor) {
    // Below 16 points the passes are narrower than the lanes need.
    if (log2_size < 4) {
        transform_kernels::portable_stages(data, log2_size, twiddles, sine_factor);
        return;
    }
    Stages<Sse2Lanes>(twiddles, sine_factor).run(data, log2_size);
}

}  // namespace
