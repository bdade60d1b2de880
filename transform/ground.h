// SPDX-License-Identifier: MIT
// The engine's ground vocabulary, which every other part of it speaks: the
// complex value of each precision and the two directions of a transform. It
// depends on nothing, so that any file may include it.
#pragma once

// One complex value of double precision: two IEEE 754 doubles, `re` then
// `im`, the 16-bit interface's value and the engine's first. After
// `to_polar`, `re` holds the magnitude and `im` the phase in radians.
struct Complex {
    double re;
    double im;
};

// The complex value of the real type R, double or float (IEEE 754 binary64
// or binary32), `re` then `im`: Complex for double, so that the engine,
// written once for both and instantiated for each, has one type of double
// values and the 16-bit interface keeps its own.
template <class R>
struct ComplexType {
    struct type {
        R re;
        R im;
    };
};
template <>
struct ComplexType<double> {
    using type = Complex;
};
template <class R>
using ComplexOf = typename ComplexType<R>::type;

// Directions of a transform: forward, e^(-2*pi*i*k*m/N), and inverse,
// e^(+2*pi*i*k*m/N) divided by N. Inside the engine the direction is also
// the factor of every twiddle's sine.
constexpr int FFT_FORWARD = 1;
constexpr int FFT_INVERSE = -1;
