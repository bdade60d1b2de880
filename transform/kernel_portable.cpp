// The portable kernel: plain C++, one complex value at a time, on every
// platform.
#include "transform/kernel_sizes.h"
#include "transform/scalar_lanes.h"

constexpr transform_kernels::SizeTable transform_kernels::PORTABLE_STAGES = size_table<ScalarLanes>();
