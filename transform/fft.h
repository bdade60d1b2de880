// SPDX-License-Identifier: MIT
// fftdemo's transform engine: an in-place radix-2 fast Fourier transform of
// complex doubles, its twiddle plan, and the conversion to polar form.
//
// A plan holds the twiddle table for one size. `fft_init_plan` fills a plan of
// the caller's and `fft_with_plan` transforms with it, so that a program may
// keep plans of several sizes at once and transform from several threads.
// `fft_init` and `fft` are the same two functions applied to the engine's one
// process-wide plan, `fft_plan`; `bit_reverse` reads that plan's width. The
// caller owns every twiddle table and releases it with `std::free`.
//
// Threads: any number of threads may transform with one plan at once, and
// with different plans at once; a transform reads its plan and writes only
// its data. A plan must not be filled again, nor its table released, while
// any transform uses it. The first transform of the process chooses the
// kernel for this processor, once, whichever threads race to it.
//
// Every result is a fixed sequence of IEEE 754 double operations, so it is the
// same bits wherever the engine is built without floating-point contraction:
// every bit of every value that is not a NaN, and NaN in the same places
// (a NaN's sign and payload are the processor's, which IEEE 754 leaves open).
#pragma once

#include <cstdint>

#include "fftdemo_export.h"
#include "transform/ground.h"

// The plan for one transform size N.
struct FftPlan {
    std::uint16_t size;      // N, a power of two from 1 to 32768; 0 in the empty plan
    std::int16_t log2_size;  // the number of bits of an index: N = 2^log2_size
    // N/2 entries: entry g holds cos and sin of 2*pi*r/N, where r is g with its
    // lowest log2_size - 1 bits reversed, so that group g of every stage finds
    // its twiddle as entry g. Null in the empty plan and after a failed
    // allocation.
    Complex* twiddles;
};

// The process-wide plan; empty (all zero) until the first successful
// `fft_init`. Only `fft_init` changes it.
extern FFTDEMO_EXPORT FftPlan fft_plan;

// Builds the twiddle table for `size` = 2^`log2_size` points (log2_size 0 to
// 15) and records it, the size and its log2 in `*plan`. Returns the new table,
// which the caller releases with `std::free` once no transform needs it (the
// plan keeps its address). Returns null, leaving the plan as it was, when
// `plan` is null, `size` is not 2^log2_size or log2_size is outside 0 to 15.
// Returns null, with the plan's table set to null but its size kept, when the
// table cannot be allocated; a transform then leaves its data unchanged.
FFTDEMO_EXPORT Complex* fft_init_plan(FftPlan* plan, std::uint16_t size, std::int16_t log2_size);

// fft_init_plan(&fft_plan, size, log2_size).
FFTDEMO_EXPORT Complex* fft_init(std::uint16_t size, std::int16_t log2_size);

// The lowest log2_size bits of `v` in reverse order, for the plan's log2_size;
// higher bits of `v` are ignored. 0 when log2_size is 0.
FFTDEMO_EXPORT std::uint16_t bit_reverse(std::uint16_t v);

// Transforms the N values at `data` in place, N being the size of `*plan`, in
// natural order both in and out. `direction` FFT_FORWARD computes
// X[m] = sum_k x[k] e^(-2*pi*i*k*m/N), unscaled; FFT_INVERSE uses
// e^(+2*pi*i*k*m/N) and divides by N. Any other direction multiplies the sine
// of every twiddle by it and does not scale. Leaves the data unchanged when
// `plan` is null or has no table (the empty plan, or after a failed
// allocation). The plan must come from fft_init_plan, its table still
// allocated. Uses no heap. Returns 0.
FFTDEMO_EXPORT int fft_with_plan(const FftPlan* plan, Complex* data, int direction);

// fft_with_plan(&fft_plan, data, direction).
FFTDEMO_EXPORT int fft(Complex* data, int direction);

// Replaces `*c` by its magnitude (in `re`) and phase in radians (in `im`).
// On the imaginary axis (re zero, either sign) the phase is -pi/2 when im < 0,
// otherwise +pi/2, also for (0, 0). On the real axis it is pi when re < 0,
// otherwise 0. Elsewhere the magnitude is sqrt(re*re + im*im) and the phase is
// atan2(im, re), the angle on the full circle, in (-pi, pi].
FFTDEMO_EXPORT void to_polar(Complex* c);

// Applies `to_polar` to the `count` elements at `data`, in order. A negative
// count converts nothing.
FFTDEMO_EXPORT void to_polar_all(Complex* data, std::int16_t count);
