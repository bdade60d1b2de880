// The AVX kernel, four complex values at a time, compiled for AVX and called
// only where the processor has it. Nothing here has external linkage but the
// table, so that no AVX code stands in for an inline function of another
// source file.
#include "transform/avx_lanes.h"
#include "transform/kernel_sizes.h"

constexpr transform_kernels::SizeTable transform_kernels::AVX_STAGES = size_table<AvxLanes>();
