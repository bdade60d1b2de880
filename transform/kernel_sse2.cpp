// The SSE2 kernel, two complex values at a time, for every x86-64 processor.
#include "transform/kernel_sizes.h"
#include "transform/sse2_lanes.h"

constexpr transform_kernels::SizeTable transform_kernels::SSE2_STAGES = size_table<Sse2Lanes>();
