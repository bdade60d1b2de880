// SPDX-License-Identifier: MIT
// The engine's ground vocabulary, which every other part of it speaks: the
// complex value of each precision and the two directions of a transform. It
// depends on nothing, so that any file may include it.
#pragma once

// One complex value of the real type R, double or float (IEEE 754
// binary64 or binary32): `re` then `im`. The engine is written once for both
// and instantiated for each.
template <class R>
struct ComplexOf {
    R re;
    R im;
};

// The complex value of double precision, the engine's first and the 16-bit
// interface's. After `to_polar`, `re` holds the magnitude and `im` the phase
// in radians.
using Complex = ComplexOf<double>;

// Directions of a transform: forward, e^(-2*pi*i*k*m/N), and inverse,
// e^(+2*pi*i*k*m/N) divided by N. Inside the engine the direction is also
// the factor of every twiddle's sine.
constexpr int FFT_FORWARD = 1;
constexpr int FFT_INVERSE = -1;
