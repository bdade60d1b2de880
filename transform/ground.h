// SPDX-License-Identifier: MIT
// The engine's ground vocabulary, which every other part of it speaks: the
// complex value and the two directions of a transform. It depends on
// nothing, so that any file may include it.
#pragma once

// One complex value: two IEEE 754 doubles, `re` then `im`. After `to_polar`,
// `re` holds the magnitude and `im` the phase in radians.
struct Complex {
    double re;
    double im;
};

// Directions of a transform: forward, e^(-2*pi*i*k*m/N), and inverse,
// e^(+2*pi*i*k*m/N) divided by N. Inside the engine the direction is also
// the factor of every twiddle's sine.
constexpr int FFT_FORWARD = 1;
constexpr int FFT_INVERSE = -1;
