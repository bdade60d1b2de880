// SPDX-License-Identifier: MIT
// The AVX-512 kernel: the 8-wide lanes of the compiler's vector types,
// compiled for AVX-512F and VL, eight complex doubles to a register, or
// sixteen floats, and
// called only where the processor has both and runs them at full rate. Nothing here
// has external linkage but the kernel, so that no AVX-512 code stands in for
// an inline function of another source file.
#include "transform/kernels/avx_lanes.h"
#include "transform/kernels/kernel_of.h"
#include "transform/kernels/vector_across.h"
#include "transform/kernels/vector_lanes.h"
#include "transform/processor.h"

namespace transform_kernels {
extern const Kernel AVX512_KERNEL;
// The AVX kernel's lanes, compiled here with the 32 registers that AVX-512VL
// gives them, run the sizes up to 64 points, and the batches of 2 to 8 points
// whose arrays lie a distance apart that is no multiple of four values; the
// others of up to 16 points run eight side by side.
// Its floats' narrower lanes are those of 256 bits, and the narrowest of the
// mixed-radix stages those of 128.
constexpr Kernel AVX512_KERNEL = {
    "avx512", transform_processor::has_avx512, transform_processor::runs_512_bits_at_full_rate,
    routines_of<VectorLanes<double, 8>, VectorAcrossOr<double, 8, AvxAcross>, AvxLanes>(),
    routines_of<VectorLanes<float, 16>, VectorAcross<float, 16>, VectorLanes<float, 8>, Passes::All,
                VectorLanes<float, 4>>()};
}  // namespace transform_kernels
