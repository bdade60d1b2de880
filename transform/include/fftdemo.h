/* SPDX-License-Identifier: MIT */
/* fftdemo's transform engine for C and C++: the fast Fourier transform of
 * complex values and of real input, in double and in single precision, in
 * 1, 2 and 3 dims, of every length from 1 to 2^30 points, and the
 * conversion to polar form.
 *
 * Every result is the bits of one plain loop, chosen from the length alone:
 * the radix-2 loop for a power of two, the mixed-radix loop for a length
 * whose prime factors are all at most 31, Rader's loop for a prime N whose
 * N - 1 is of those two, and the chirp (Bluestein) loop over a power of two
 * for any other (docs/design.md shows the four). Each
 * is the same fixed sequence of IEEE 754 double operations, on every
 * processor and with every kernel.
 * That holds for every value that is not a NaN, every bit of it; a NaN comes
 * out in the same places, but its sign and payload are the processor's,
 * which IEEE 754 leaves open, and may differ between kernels and
 * processors.
 *
 * Every name here starts with fftdemo_ or FFTDEMO_, and the header includes
 * only <stddef.h> and its own version header (FFTDEMO_VERSION_MAJOR, _MINOR
 * and _PATCH) and export header, so that it stands beside any other
 * library's.
 *
 * Threads: a plan does not change once it is created. Any number of threads
 * may transform with one plan at once, each on its own data. A plan must not
 * be destroyed while a transform uses it. fftdemo_transform_many may use
 * threads of the library's own, on the caller's request: they start the
 * first time a call asks for them, sleep while there is no work, and end at
 * exit. Their number never changes a result. */
#ifndef FFTDEMO_H
#define FFTDEMO_H

#include <stddef.h>

#include "fftdemo_export.h"
#include "fftdemo_version.h"


#ifdef __cplusplus
extern "C" {
#endif

/* One complex value: re, then im. After fftdemo_to_polar, re holds the
 * magnitude and im the phase in radians. */
typedef struct fftdemo_complex {
    double re;
    double im;
} fftdemo_complex;

/* The directions of a transform. */
#define FFTDEMO_FORWARD 1
#define FFTDEMO_INVERSE (-1)

/* What a call returns: FFTDEMO_OK, or why it did nothing. */
#define FFTDEMO_OK 0
#define FFTDEMO_ERROR_SIZE 1     /* a size of 0 or above 2^30 */
#define FFTDEMO_ERROR_MEMORY 2   /* the plan's memory could not be allocated */
#define FFTDEMO_ERROR_ARGUMENT 3 /* a null pointer, a direction other than 1 or -1, or a bad batch */

/* A plan: everything that the transforms of one kind and shape read, made
 * once and never changed after; opaque. */
typedef struct fftdemo_plan fftdemo_plan;

/* Creates the plan of `size` points, any from 1 to 2^30, and stores it in
 * *plan. Its memory, whatever the kernel, is at most
 *   24 * N + 512 bytes for a power of two (1.5 times the data's),
 *   16 * N + 8 KiB where every prime factor of N is at most 31,
 *   176 * N + 8 KiB for any other N (Rader's indices, spectrum and plan of
 *   N - 1 points, for a prime N whose N - 1 is of the two kinds above; and
 *   otherwise the chirp's N values and the spectrum and plan of the padded
 *   size M, a power of two below 4 N).
 * On failure *plan is set to null and nothing is kept: FFTDEMO_ERROR_SIZE
 * for a size of 0 or above 2^30, FFTDEMO_ERROR_MEMORY when the memory cannot
 * be allocated, FFTDEMO_ERROR_ARGUMENT when `plan` is null. */
FFTDEMO_EXPORT int fftdemo_plan_create(fftdemo_plan** plan, size_t size);

/* Releases a plan; a null plan is nothing to release. */
FFTDEMO_EXPORT void fftdemo_plan_destroy(fftdemo_plan* plan);

/* The plan's size N; 0 for a null plan. */
FFTDEMO_EXPORT size_t fftdemo_plan_size(const fftdemo_plan* plan);

/* Transforms the N values at `data` in place, in natural order both in and
 * out. FFTDEMO_FORWARD computes X[m] = sum_k x[k] e^(-2 pi i k m / N),
 * unscaled; FFTDEMO_INVERSE uses e^(+2 pi i k m / N) and divides by N: for a
 * power of two, a multiplication by 1/N, which is exact; for any other N,
 * each part divided by N, one correctly rounded division. Needs a few KiB
 * of the caller's stack at most, and starts no thread.
 * The heap: a power of two uses none, but for a large grid plan's columns
 * (below) and, from 2^17 points, 32 KiB for the tiles of the last pass,
 * without which it runs that pass in another order, with the same bits. Any
 * other N needs room for the call: N values (16 N bytes) where its prime
 * factors are at most 31, N - 1 for Rader's (and those of its transform of
 * N - 1 points), and M values (16 M bytes, M the padded size above) for the
 * chirp, once for each thread that the call runs on: on the stack up to 128
 * values, and of the heap above, released before the call returns. Where
 * that room cannot be had, the call returns FFTDEMO_ERROR_MEMORY with the
 * data untouched. Returns
 * FFTDEMO_ERROR_ARGUMENT, with the data untouched, for a null plan or data
 * or another direction. */
FFTDEMO_EXPORT int fftdemo_transform(const fftdemo_plan* plan, fftdemo_complex* data, int direction);

/* Transforms `count` arrays of N values in place, as fftdemo_transform does
 * each: the k-th starts at data + k * distance, and distance is at least N.
 * Each result is the same bits as fftdemo_transform gives that array alone,
 * whatever the count, the distance, the alignment and the threads.
 * `threads` is the most threads the call may use, the caller's among them:
 * 1 runs on the caller's thread alone and starts no thread, 0 means one for
 * each processor that the process may run on. A thread that cannot be
 * started leaves its work to the others. A count of 0 does nothing and
 * returns FFTDEMO_OK. Returns FFTDEMO_ERROR_ARGUMENT, with the data
 * untouched, for a null plan or data, another direction, a distance below N,
 * or a batch whose bytes cannot all be addressed: from data to the end of
 * the last array, (count - 1) * distance + N values of 16 bytes, must be at
 * most PTRDIFF_MAX bytes and must not run past the end of the address
 * space.
 * fftdemo_transform(plan, data, direction) is
 * fftdemo_transform_many(plan, data, 1, N, direction, 1). */
FFTDEMO_EXPORT int fftdemo_transform_many(const fftdemo_plan* plan, fftdemo_complex* data, size_t count,
                                          size_t distance, int direction, unsigned threads);

/* Transforms the `count` columns of N rows of `count` values at `data`,
 * in place, with the complex 1-D plan of N points: column c is data[c],
 * data[c + count], ..., data[c + (N - 1) * count], and gets the bits of
 * fftdemo_transform of its values alone, on up to `threads` threads as
 * fftdemo_transform_many takes them. A count of 0 does nothing and returns
 * FFTDEMO_OK. Returns FFTDEMO_ERROR_ARGUMENT, with the data untouched, for
 * a null plan or data, a plan that is not a complex 1-D one, another
 * direction, or N * count values that cannot all be addressed; and
 * FFTDEMO_ERROR_MEMORY where the room to transform the columns in (a few
 * strips of them) cannot be had. */
FFTDEMO_EXPORT int fftdemo_transform_columns(const fftdemo_plan* plan, fftdemo_complex* data, size_t count,
                                             int direction, unsigned threads);

/* Real input: N real values x give the N/2 + 1 complex values X[0] to
 * X[N/2] (N/2 rounded down) of their transform, X[m] = sum_k x[k]
 * e^(-2 pi i k m / N), in the layout of numpy's rfft and FFTW's r2c; X[0],
 * and for an even N X[N/2], have imaginary parts of zero. The inverse takes
 * X[0] to X[N/2] back to N reals, divided by N; it takes the imaginary part
 * of X[0], and for an even N that of X[N/2], as zero, as numpy's irfft does.
 * The bits, on every processor and kernel, are those of a plain loop in a
 * fixed order of operations (docs/library.md shows both): for an even N, the
 * complex transform of the N/2 values x[2k] + i x[2k+1] and one split step;
 * for a prime N, the complex transform of the N values (x[k], 0), of which
 * the first N/2 + 1 are kept (X[0]'s imaginary part set to zero), and back,
 * the complex inverse of the whole spectrum made from them; for any other
 * odd N = p m, p its smallest prime factor, the real transform of x[p j]
 * and the complex transforms of the other sequences x[p j + r] two at a
 * time, of m points each, combined by a butterfly of p points.
 *
 * fftdemo_plan_create_real creates a real plan of `size` points, any from 1
 * to 2^30, with the statuses of fftdemo_plan_create; its memory is that of
 * the complex plan of N/2 points and 8 N + 512 bytes more for an even N;
 * that of the complex plan of N points and 512 bytes more for a prime one;
 * and for any other odd N, that of the complex and the real plans of m
 * points and 16 N + 1 KiB more.
 * fftdemo_plan_size gives N. A real plan given to fftdemo_transform or
 * fftdemo_transform_many, or a complex plan given to the calls below, is
 * FFTDEMO_ERROR_ARGUMENT. */
FFTDEMO_EXPORT int fftdemo_plan_create_real(fftdemo_plan** plan, size_t size);

/* The transform of the N reals at `in` to the N/2 + 1 complex values at
 * `out`, and back, divided by N. Out of place, `in` is never written, and
 * `in` and `out` must not overlap; in place, `in` and `out` are one address,
 * whose N/2 + 1 complex values hold the N reals in their first N doubles, as
 * FFTW's padded layout has them; the bits are the same. Needs the stack and
 * the heap that fftdemo_transform needs at N/2 points for an even N, and for
 * an odd one room for N values more than at N points (for a prime N) or
 * than at m points, and starts no thread.
 * Where that room cannot be had, returns FFTDEMO_ERROR_MEMORY with both
 * sides untouched. Returns FFTDEMO_ERROR_ARGUMENT, with `out` untouched, for
 * a null or complex plan, a null `in` or `out`, or ones that overlap
 * otherwise. */
FFTDEMO_EXPORT int fftdemo_real_forward(const fftdemo_plan* plan, const double* in, fftdemo_complex* out);
FFTDEMO_EXPORT int fftdemo_real_inverse(const fftdemo_plan* plan, const fftdemo_complex* in, double* out);

/* The same for `count` arrays, the k-th at in + k * in_distance and at
 * out + k * out_distance, distances counted in values of each side's type
 * (doubles on the real side, fftdemo_complex on the other) and at least
 * each side's size (N reals, N/2 + 1 complex values), with the rules of
 * fftdemo_transform_many: each array gets the bits it gets alone, whatever
 * the count, the distances and the threads; every byte of either side must
 * be addressable, and the sides must not overlap, unless in place: one
 * address, and for more than one array the real side's distance twice the
 * complex side's. A count of 0
 * does nothing and returns FFTDEMO_OK. */
FFTDEMO_EXPORT int fftdemo_real_forward_many(const fftdemo_plan* plan, const double* in, size_t in_distance,
                                             fftdemo_complex* out, size_t out_distance, size_t count,
                                             unsigned threads);
FFTDEMO_EXPORT int fftdemo_real_inverse_many(const fftdemo_plan* plan, const fftdemo_complex* in,
                                             size_t in_distance, double* out, size_t out_distance, size_t count,
                                             unsigned threads);

/* Arrays of 2 and 3 axes: images and volumes, row-major, the last of `dims`
 * varying fastest, each dim any from 1, and the number of points (their
 * product) at most 2^30. A grid's transform is the composition of 1-D ones,
 * with their bits: the 1-D transform along the last axis of every row, then
 * along each earlier axis in turn, from the last but one to the first. The
 * real inverse runs the complex inverses along the earlier axes first, in
 * that order, then the real inverse along the last axis. An inverse is
 * divided axis by axis: each 1-D inverse divides by its own length, right
 * after its own transform, so the whole is divided by the number of points.
 *
 * fftdemo_plan_create_nd makes a complex plan of `rank` (1, 2 or 3) dims,
 * which fftdemo_transform and fftdemo_transform_many take: the distance is
 * counted in values, at least the number of points, and `threads` share
 * each array. fftdemo_plan_create_nd_real makes a real-input one, which the
 * real calls take: its complex side has dims[0] x ... x (dims[rank-1]/2 + 1)
 * values; in place, each row of dims[rank-1] reals starts its row of complex
 * values, as FFTW's padded layout has it. Rank 1 makes the 1-D plans of
 * fftdemo_plan_create and fftdemo_plan_create_real. fftdemo_plan_size gives
 * the number of points. Returns FFTDEMO_ERROR_ARGUMENT for a null `plan` or
 * `dims` or another rank, FFTDEMO_ERROR_SIZE for a dim of 0 or a total above
 * 2^30, FFTDEMO_ERROR_MEMORY where the memory cannot be had; *plan is null on
 * every failure. A plan's memory is that of its 1-D plans, one for each axis.
 *
 * A grid's transform takes a strip of up to 16 columns at a time through a
 * buffer, a copy of them or the scratch of their passes where they lie, for
 * each part of the work a thread takes: up to 16 times the longest column of
 * values, and the room that the 1-D transforms of its lengths need (above),
 * on the stack up to 2 KiB and of the heap above, in one block had before
 * the data is touched; the real inverse out of place works on a copy of
 * each array. Where that memory cannot be had, the call returns
 * FFTDEMO_ERROR_MEMORY with the data untouched. */
FFTDEMO_EXPORT int fftdemo_plan_create_nd(fftdemo_plan** plan, size_t rank, const size_t* dims);
FFTDEMO_EXPORT int fftdemo_plan_create_nd_real(fftdemo_plan** plan, size_t rank, const size_t* dims);

/* Single precision: the same plans and transforms of floats, with the
 * calls above, each named with _f32 and taking fftdemo_complex_f32 and
 * float where those take fftdemo_complex and double, with the same
 * arguments, sizes, statuses, checks and memory rules (of values half the
 * bytes). Every result is the same loop as in double precision, each
 * operation an IEEE 754 binary32 operation, none fused, so that its bits are
 * the same on every processor, kernel, batch and thread count, as the
 * double ones are. The twiddles are the floats nearest to the exact cosines
 * and sines of the angles of the double ones, each rounded once from the
 * exact value; an inverse of any N that is not a power of two divides by
 * the float nearest N, which is N itself up to 2^24 (docs/library.md). A
 * plan of one precision given to a call of the other is
 * FFTDEMO_ERROR_ARGUMENT; fftdemo_plan_destroy and fftdemo_plan_size take
 * both. */
typedef struct fftdemo_complex_f32 {
    float re;
    float im;
} fftdemo_complex_f32;

FFTDEMO_EXPORT int fftdemo_plan_create_f32(fftdemo_plan** plan, size_t size);
FFTDEMO_EXPORT int fftdemo_plan_create_real_f32(fftdemo_plan** plan, size_t size);
FFTDEMO_EXPORT int fftdemo_plan_create_nd_f32(fftdemo_plan** plan, size_t rank, const size_t* dims);
FFTDEMO_EXPORT int fftdemo_plan_create_nd_real_f32(fftdemo_plan** plan, size_t rank, const size_t* dims);
FFTDEMO_EXPORT int fftdemo_transform_f32(const fftdemo_plan* plan, fftdemo_complex_f32* data, int direction);
FFTDEMO_EXPORT int fftdemo_transform_many_f32(const fftdemo_plan* plan, fftdemo_complex_f32* data, size_t count,
                                              size_t distance, int direction, unsigned threads);
FFTDEMO_EXPORT int fftdemo_transform_columns_f32(const fftdemo_plan* plan, fftdemo_complex_f32* data, size_t count,
                                                 int direction, unsigned threads);
FFTDEMO_EXPORT int fftdemo_real_forward_f32(const fftdemo_plan* plan, const float* in, fftdemo_complex_f32* out);
FFTDEMO_EXPORT int fftdemo_real_inverse_f32(const fftdemo_plan* plan, const fftdemo_complex_f32* in, float* out);
FFTDEMO_EXPORT int fftdemo_real_forward_many_f32(const fftdemo_plan* plan, const float* in, size_t in_distance,
                                                 fftdemo_complex_f32* out, size_t out_distance, size_t count,
                                                 unsigned threads);
FFTDEMO_EXPORT int fftdemo_real_inverse_many_f32(const fftdemo_plan* plan, const fftdemo_complex_f32* in,
                                                 size_t in_distance, float* out, size_t out_distance, size_t count,
                                                 unsigned threads);

/* Replaces each of the `count` values at `data` by its magnitude (in re) and
 * its phase in radians (in im), in (-pi, pi]. On the imaginary axis (re zero,
 * either sign) the phase is -pi/2 when im < 0, otherwise +pi/2, also for
 * (0, 0); on the real axis it is pi when re < 0, otherwise 0. Elsewhere the
 * magnitude is sqrt(re*re + im*im) and the phase atan2(im, re). */
FFTDEMO_EXPORT void fftdemo_to_polar(fftdemo_complex* data, size_t count);

/* One line that says what a status means, for every status. */
FFTDEMO_EXPORT const char* fftdemo_status_text(int status);

/* The library's version, "MAJOR.MINOR.PATCH"; the macros above give the
 * header's. */
FFTDEMO_EXPORT const char* fftdemo_version(void);

/* The kernel that transforms: the name of the instruction set whose code
 * runs the plans, such as "portable", "sse2", "avx" or "avx512". Every kernel
 * gives the same bits; they differ in speed only. The library chooses the
 * kernel when the first plan is made: the one that the environment variable
 * FFTDEMO_KERNEL names, where this processor runs it, and otherwise the
 * default, the fastest that this processor runs. */
FFTDEMO_EXPORT const char* fftdemo_kernel(void);

/* The kernels built into the library that this processor runs,
 * comma-separated, the default first: the names that FFTDEMO_KERNEL takes. */
FFTDEMO_EXPORT const char* fftdemo_kernels(void);

#ifdef __cplusplus
}
#endif

#endif /* FFTDEMO_H */
