// SPDX-License-Identifier: MIT
// The split step of the real-input transform, written once as a plain loop:
// its bits are the real transform's definition, the same on every kernel.
//
// The N real values x are taken as M = N/2 complex values
// z[k] = x[2k] + i*x[2k+1], whose complex transform Z the engine computes;
// the split makes X[0] to X[M] of x from Z, and the inverse split makes Z
// back from X. With W[k] = twiddle(k, log2 N) = (c, s), the cosine and sine
// of 2*pi*k/N (the N-point table's values), in this order of operations:
//
//   forward, X[0] = (Z[0].re + Z[0].im, 0), X[M] = (Z[0].re - Z[0].im, 0),
//   and for k = 1 to M - 1, with A = Z[k] and B = Z[M - k]:
//     sr = A.re + B.re   si = A.im - B.im   dr = A.re - B.re   di = A.im + B.im
//     X[k].re = 0.5 * ((sr + c*di) - s*dr)
//     X[k].im = 0.5 * ((si - c*dr) - s*di)
//
//   inverse, with the imaginary parts of X[0] and X[M] taken as zero:
//     Z[0] = (0.5 * (X[0].re + X[M].re), 0.5 * (X[0].re - X[M].re)),
//   and for k = 1 to M - 1, with A = X[k] and B = X[M - k]:
//     sr = A.re + B.re   si = A.im - B.im   dr = A.re - B.re   di = A.im + B.im
//     Z[k].re = 0.5 * ((sr - c*di) - s*dr)
//     Z[k].im = 0.5 * ((si + c*dr) - s*di)
//   and then the complex inverse of Z, divided by M: x, divided by N in all.
#pragma once

#include <cstddef>

#include "transform/fft.h"

namespace transform_real {

// X from Z in place: data holds Z[0] to Z[M-1] and room for X[M] after
// them; `twiddles` holds W[0] to W[M-1].
void split_forward(const Complex* twiddles, Complex* data, std::size_t half);

// Z[0] to Z[M-1] at `out` from X[0] to X[M] at `in`.
void split_inverse(const Complex* twiddles, const Complex* in, Complex* out, std::size_t half);

}  // namespace transform_real
