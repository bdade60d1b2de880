// SPDX-License-Identifier: MIT
// The plan: everything a transform of one size reads, made once and then
// never changed. Both interfaces build on it: the C interface hands it out
// as `fftdemo_plan`, and the 16-bit interface keeps it in the memory of the
// twiddle table that its caller owns, after the table's entries.
//
// One allocation of the heap, the plan's memory, holds it all, in this
// order:
//   the twiddle table     N/2 entries (one for one point), at the start
//   the plan              this struct, on the next cache line
//   the kernel's bytes    what its lanes read in an order of their own
//                         (kernel.h), on the next cache line
#pragma once

#include <cstddef>

#include "transform/ground.h"
#include "transform/schedule.h"

namespace transform_kernels {
struct Kernel;
}

struct fftdemo_plan;

namespace transform_plan {

// The kernel's code for the plan's size (kernel.h): one transform, unscaled,
// the sine of every twiddle multiplied by sine_factor; and `count` of them,
// the k-th at data + k * distance.
using Transform = void (*)(const fftdemo_plan& plan, Complex* data, double sine_factor);
using Batch = void (*)(const fftdemo_plan& plan, Complex* data, std::size_t count, std::size_t distance,
                       double sine_factor);

}  // namespace transform_plan

struct fftdemo_plan {
    std::size_t size;                         // N, a power of two from 1 to 2^30
    unsigned log2_size;
    const transform_kernels::Kernel* kernel;  // the kernel chosen for it
    transform_plan::Transform transform;      // and its code for this size
    transform_plan::Batch batch;
    const Complex* table;                     // the twiddle table (twiddle_table.h)
    const void* extra;                        // the kernel's own bytes
    transform_plan::Schedule schedule;
    void* memory;                             // the allocation that holds it all
    // A real plan of N points (kind Real): the complex plan of N/2 points
    // that it runs, and the split step's twiddles W[0] to W[N/2 - 1]
    // (kernels/split_lanes.h); null for one point, and in a complex plan.
    const fftdemo_plan* half;
    const Complex* split;
    // A grid plan (kinds Grid and RealGrid) of rank 2 or 3, whose size is
    // the number of its points: its dims, row-major, the last varying
    // fastest, and the 1-D plan of each axis (for the last axis of a
    // RealGrid, a real plan). Rank 1 is a 1-D plan; its axes are null.
    unsigned rank;
    std::size_t dims[3];
    const fftdemo_plan* axes[3];
};

namespace transform_plan {

// The block's parts start on cache lines of their own.
constexpr std::size_t LINE = 64;
constexpr std::size_t to_line(std::size_t bytes) { return (bytes + LINE - 1) / LINE * LINE; }

// Where the plan starts, from the table's start.
constexpr std::size_t plan_offset(unsigned log2_size) {
    return to_line((log2_size == 0 ? 1 : (std::size_t{1} << log2_size) / 2) * sizeof(Complex));
}

// The largest transform, 2^30 points.
constexpr unsigned MAX_LOG2_SIZE = 30;

// The bytes of the memory of the plan of 2^log2_size points with `kernel`,
// from the table's start; 0 where they do not fit a size_t.
std::size_t memory_bytes(const transform_kernels::Kernel& kernel, unsigned log2_size);

// Builds that plan in `memory`, whose table starts at `table` (at least
// memory_bytes from there): the table, the plan, the kernel's bytes.
fftdemo_plan* build(void* memory, Complex* table, const transform_kernels::Kernel& kernel, unsigned log2_size);

// A plan of the heap, with the table on a cache line of its own; null where
// the memory cannot be had. fftdemo_plan_destroy releases it.
fftdemo_plan* create(const transform_kernels::Kernel& kernel, unsigned log2_size);

// A real plan of 2^log2_size points with `kernel`, its memory and that of
// its complex plan of half the size; null where the memory cannot be had.
fftdemo_plan* create_real(const transform_kernels::Kernel& kernel, unsigned log2_size);

// A grid plan of `rank` (2 or 3) axes of 2^log2_dims[a] points each, complex
// or with real input, its 1-D plans with `kernel`; null where the memory
// cannot be had. The dims' total is at most 2^MAX_LOG2_SIZE.
fftdemo_plan* create_grid(const transform_kernels::Kernel& kernel, unsigned rank, const unsigned* log2_dims,
                          bool real);

// The complex values of one array on the complex side of a real plan: N/2 + 1
// of a 1-D one, and of a grid's, its rows of last / 2 + 1.
inline std::size_t complex_size(const fftdemo_plan& plan) {
    if (plan.schedule.kind != Kind::RealGrid) return plan.size / 2 + 1;
    const std::size_t last = plan.dims[plan.rank - 1];
    return plan.size / last * (last / 2 + 1);
}

// Releases a plan of create, create_real or create_grid, and the plans it runs.
void destroy(fftdemo_plan* plan);

// The plan that `build` put after the table of 2^log2_size points.
inline const fftdemo_plan& plan_after(const Complex* table, unsigned log2_size) {
    return *reinterpret_cast<const fftdemo_plan*>(reinterpret_cast<const unsigned char*>(table) + plan_offset(log2_size));
}

}  // namespace transform_plan
