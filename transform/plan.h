// SPDX-License-Identifier: MIT
// The plan: everything a transform of one size reads, made once (kinds/create.h)
// and then never changed. Both interfaces build on it: the C interface hands
// it out as `fftdemo_plan`, and the 16-bit interface keeps it in the memory
// of the twiddle table that its caller owns, after the table's entries.
//
// A plan is of one precision: `Plan<R>`, of the real type R (double or
// float), its values, twiddles and code all of R. `fftdemo_plan` is what
// every plan begins with, which says the precision, so that the C interface
// can refuse a plan given to the calls of the other.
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
template <class R>
struct Routines;
}  // namespace transform_kernels
namespace transform_kinds {
template <class R>
struct Kind;
}

// The entries of a plan of another library's (fftdemo_delegate.h).
struct fftdemo_delegate;

// What every plan begins with.
enum class Precision : unsigned char { Double, Single };
struct fftdemo_plan {
    Precision precision;
    std::size_t size;  // N: of a grid, the number of its points
    void* memory;      // the allocation that holds it, released with it
};

namespace transform_plan {

// The kernel's code for a plan of a power of two (kernel.h): one transform,
// unscaled, the sine of every twiddle multiplied by sine_factor, of the
// values at source, left at data (source is data, or as many values that do
// not overlap it: the first pass reads them there); and `count` of them in
// place, the k-th at data + k * distance.
template <class R>
struct Plan;
template <class R>
using Transform = void (*)(const Plan<R>& plan, const ComplexOf<R>* source, ComplexOf<R>* data, R sine_factor);
template <class R>
using Batch = void (*)(const Plan<R>& plan, ComplexOf<R>* data, std::size_t count, std::size_t distance,
                       R sine_factor);
// And the transforms of a grid's columns where they lie (kernels/columns.h):
// as many adjacent columns as the kernel's lanes hold, value i of column c
// at data + i * stride + c, in place, every value times `reciprocal` where
// it is not 0, in a scratch of N values for each column.
template <class R>
using Columns = void (*)(const Plan<R>& plan, ComplexOf<R>* data, std::size_t stride, ComplexOf<R>* scratch,
                         R sine_factor, R reciprocal);

// The precision of the real type R.
template <class R>
constexpr Precision PRECISION = sizeof(R) == sizeof(double) ? Precision::Double : Precision::Single;

// One stage of a mixed-radix plan (kinds/mixed_radix.cpp): of the
// sub-transforms of `length` points, `stride` of them side by side, the
// butterflies of `radix` points, from one array to the other.
template <class R>
struct FactorStage;
template <class R>
using StageCode = void (*)(const FactorStage<R>& stage, const ComplexOf<R>* from, ComplexOf<R>* to, R sine_factor);
// The lanes of a kernel that run a stage (kernels/factor_stage.h): its
// widest, its narrower or (where it has them) its narrowest ones, with
// neighbouring q in the lanes, or, on the first stage, neighbouring j; or
// none, one value at a time.
enum class StageLanes : unsigned char { None, Wide, Narrow, Narrowest, WideAlongJ, NarrowAlongJ };
// Where a stage finds its input and leaves its output: the caller's layout,
// or the lanes' own (OWN_IN, OWN_OUT), between two stages of the same
// lanes along q.
constexpr unsigned CALLERS_LAYOUT = 0, OWN_IN = 1, OWN_OUT = 2;
template <class R>
struct FactorStage {
    unsigned radix;
    // The stages that its code runs in one pass: 1, or 2 where this stage
    // and the next run together in the registers (factors.h's joins); the
    // next then has no code of its own.
    unsigned joined;
    std::size_t length, stride;
    // (radix - 1) twiddles for each j below m = length / radix: entry
    // (t - 1) * m + j is the cosine and sine of j·t/length of a turn.
    const ComplexOf<R>* twiddles;
    // The radix's roots: entry k is the cosine and sine of k/radix of a turn.
    const ComplexOf<R>* roots;
    StageCode<R> code;  // the kernel's code for the radix, or the two (kernel.h)
};

// The largest transform, 2^30 points.
constexpr std::size_t MAX_SIZE = std::size_t{1} << 30;

template <class R>
struct Plan : fftdemo_plan {
    using Value = ComplexOf<R>;
    const transform_kinds::Kind<R>* kind;     // what it runs: its kind's entries (kind.h)
    const transform_kernels::Kernel* kernel;  // the kernel chosen for it

    // A complex plan of a power of two: the kernel's code for its size, the
    // twiddle table (twiddle_table.h), the kernel's own bytes, and its passes.
    Transform<R> transform;
    Batch<R> batch;
    Columns<R> columns;  // null where the kernel has no such code for the size
    const Value* table;
    const void* extra;
    Schedule schedule;

    // A real plan of an even N: the complex plan of N/2 points that it runs,
    // and the split step's twiddles W[0] to W[N/2 - 1]
    // (kernels/split_lanes.h).
    const Plan* half;
    const Value* split;
    // A real plan of a prime N or of one point: the complex plan of N points
    // that it runs.
    const Plan* whole;
    // A real plan of any other odd N = p m, p its smallest prime factor
    // (kinds/odd_real.cpp): the complex plan of m points that transforms its
    // sequences x[p j + r] two at a time, the real plan of m points of
    // x[p j], and the twiddles of the step that combines them, entry
    // (r - 1) m + k for r / N of a turn, and its butterfly's p roots.
    unsigned factor;
    const Plan* pair_plan;
    const Plan* first_plan;
    const Value* factor_twiddles;
    const Value* factor_roots;

    // A mixed-radix plan: its stages, in the order they run.
    unsigned stage_count;
    const FactorStage<R>* stages;

    // A chirp plan of N points: the complex plan of the padded size M, a
    // power of two of at least 2N - 1, the chirp's N values, and the
    // spectrum of its filter, M values.
    const Plan* padded;
    const Value* chirp;
    const Value* spectrum;

    // A grid plan of rank 2 or 3: its dims, row-major, the last varying
    // fastest, and the 1-D plan of each axis (for the last axis of a grid
    // with real input, a real plan).
    unsigned rank;
    std::size_t dims[3];
    const Plan* axes[3];

    // A plan whose calls go to another library's code (kinds/delegate.cpp):
    // its entries, copied into the plan's block, and their state.
    const fftdemo_delegate* delegate;
    void* state;

    // The kernel's code of this precision.
    const transform_kernels::Routines<R>& routines() const;
};

// The block's parts start on cache lines of their own.
constexpr std::size_t LINE = 64;
constexpr std::size_t to_line(std::size_t bytes) { return (bytes + LINE - 1) / LINE * LINE; }

// Where the plan of a power of two `size` starts, from its table's start.
template <class R>
constexpr std::size_t plan_offset(std::size_t size) {
    return to_line((size == 1 ? 1 : size / 2) * sizeof(ComplexOf<R>));
}

// The plan that the 16-bit interface built after the table of `size` points.
inline const Plan<double>& plan_after(const Complex* table, std::size_t size) {
    return *reinterpret_cast<const Plan<double>*>(reinterpret_cast<const unsigned char*>(table) + plan_offset<double>(size));
}

}  // namespace transform_plan
