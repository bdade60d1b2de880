// SPDX-License-Identifier: MIT
// The plan: everything a transform of one size reads, made once (kinds/create.h)
// and then never changed. Both interfaces build on it: the C interface hands
// it out as `fftdemo_plan`, and the 16-bit interface keeps it in the memory
// of the twiddle table that its caller owns, after the table's entries.
//
// A plan of a power of two holds it all in one allocation of the heap, in
// this order:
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
namespace transform_kinds {
struct Kind;
}

struct fftdemo_plan;

namespace transform_plan {

// The kernel's code for a plan of a power of two (kernel.h): one transform,
// unscaled, the sine of every twiddle multiplied by sine_factor; and `count`
// of them, the k-th at data + k * distance.
using Transform = void (*)(const fftdemo_plan& plan, Complex* data, double sine_factor);
using Batch = void (*)(const fftdemo_plan& plan, Complex* data, std::size_t count, std::size_t distance,
                       double sine_factor);

// One stage of a mixed-radix plan (kinds/mixed_radix.cpp): of the
// sub-transforms of `length` points, `stride` of them side by side, the
// butterflies of `radix` points, from one array to the other.
struct FactorStage;
using StageCode = void (*)(const FactorStage& stage, const Complex* from, Complex* to, double sine_factor);
// The lanes of a kernel that run a stage (kernels/factor_stage.h): its
// widest or its narrower ones, with neighbouring q in the lanes, or, on the
// first stage, neighbouring j; or none, one value at a time.
enum class StageLanes : unsigned char { None, Wide, Narrow, WideAlongJ, NarrowAlongJ };
// Where a stage finds its input and leaves its output: the caller's layout,
// or the lanes' own (OWN_IN, OWN_OUT), between two stages of the same
// lanes along q.
constexpr unsigned CALLERS_LAYOUT = 0, OWN_IN = 1, OWN_OUT = 2;
struct FactorStage {
    unsigned radix;
    // The stages that its code runs in one pass: 1, or 2 where this stage
    // and the next run together in the registers (factors.h's joins); the
    // next then has no code of its own.
    unsigned joined;
    std::size_t length, stride;
    // (radix - 1) twiddles for each j below m = length / radix: entry
    // (t - 1) * m + j is the cosine and sine of j·t/length of a turn.
    const Complex* twiddles;
    // The radix's roots: entry k is the cosine and sine of k/radix of a turn.
    const Complex* roots;
    StageCode code;  // the kernel's code for the radix, or the two (kernel.h)
};

// The largest transform, 2^30 points.
constexpr std::size_t MAX_SIZE = std::size_t{1} << 30;

}  // namespace transform_plan

struct fftdemo_plan {
    std::size_t size;                         // N: of a grid, the number of its points
    const transform_kinds::Kind* kind;        // what it runs: its kind's entries (kind.h)
    const transform_kernels::Kernel* kernel;  // the kernel chosen for it
    void* memory;                             // the allocation that holds it, released with it

    // A complex plan of a power of two: the kernel's code for its size, the
    // twiddle table (twiddle_table.h), the kernel's own bytes, and its passes.
    transform_plan::Transform transform;
    transform_plan::Batch batch;
    const Complex* table;
    const void* extra;
    transform_plan::Schedule schedule;

    // A real plan of an even N: the complex plan of N/2 points that it runs,
    // and the split step's twiddles W[0] to W[N/2 - 1]
    // (kernels/split_lanes.h).
    const fftdemo_plan* half;
    const Complex* split;
    // A real plan of a prime N or of one point: the complex plan of N points
    // that it runs.
    const fftdemo_plan* whole;
    // A real plan of any other odd N = p m, p its smallest prime factor
    // (kinds/odd_real.cpp): the complex plan of m points that transforms its
    // sequences x[p j + r] two at a time, the real plan of m points of
    // x[p j], and the twiddles of the step that combines them, entry
    // (r - 1) m + k for r / N of a turn, and its butterfly's p roots.
    unsigned factor;
    const fftdemo_plan* pair_plan;
    const fftdemo_plan* first_plan;
    const Complex* factor_twiddles;
    const Complex* factor_roots;

    // A mixed-radix plan: its stages, in the order they run.
    unsigned stage_count;
    const transform_plan::FactorStage* stages;

    // A chirp plan of N points: the complex plan of the padded size M, a
    // power of two of at least 2N - 1, the chirp's N values, and the
    // spectrum of its filter, M values.
    const fftdemo_plan* padded;
    const Complex* chirp;
    const Complex* spectrum;

    // A grid plan of rank 2 or 3: its dims, row-major, the last varying
    // fastest, and the 1-D plan of each axis (for the last axis of a grid
    // with real input, a real plan).
    unsigned rank;
    std::size_t dims[3];
    const fftdemo_plan* axes[3];
};

namespace transform_plan {

// The block's parts start on cache lines of their own.
constexpr std::size_t LINE = 64;
constexpr std::size_t to_line(std::size_t bytes) { return (bytes + LINE - 1) / LINE * LINE; }

// Where the plan of a power of two `size` starts, from its table's start.
constexpr std::size_t plan_offset(std::size_t size) { return to_line((size == 1 ? 1 : size / 2) * sizeof(Complex)); }

// The plan that the 16-bit interface built after the table of `size` points.
inline const fftdemo_plan& plan_after(const Complex* table, std::size_t size) {
    return *reinterpret_cast<const fftdemo_plan*>(reinterpret_cast<const unsigned char*>(table) + plan_offset(size));
}

}  // namespace transform_plan
