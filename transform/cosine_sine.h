// SPDX-License-Identifier: MIT
// The engine's own cosine and sine, correctly rounded: for a double angle θ
// from 0 to π, the doubles nearest to the exact cos θ and sin θ, the same
// bits on every platform, whatever its C library's cos and sin give.
//
// How: θ = j·π/256 + u, j the nearest whole number, u found exactly in
// double-double (π/256 in three parts, the first two short enough that j
// times them is exact); cos θ = C cos u − S sin u and sin θ = S cos u +
// C sin u, with C and S the cosine and sine of j·π/256 in double-double, and
// cos u, sin u from their series (|u| ≤ π/512). A quick path takes the
// series' small terms in doubles, with an error below 2^-62 of the result,
// and keeps its rounding where that error cannot change it; otherwise an
// accurate path evaluates everything in double-double, to about 2^-100.
// Every operation is an IEEE 754 double addition, subtraction or
// multiplication, none fused, so the bits are the same everywhere.
//
// Each is also had as floats: the float nearest to the exact cosine and
// sine of the same angle, rounded once from the exact value (never from the
// nearest double, whose rounding could land on a float's midpoint), by the
// same two paths and their error bounds.
#pragma once

#include <cstdint>

#include "transform/ground.h"

namespace transform_trig {

// (cos θ, sin θ), each correctly rounded to R, for 0 ≤ θ ≤ π.
template <class R = double>
ComplexOf<R> cosine_sine(double theta);

// The cosine and sine of the exact angle 2π·r/n, r/n of a turn, each
// correctly rounded, for n from 1 to 2^32: the angle is brought to the
// first eighth of a turn in integers, exactly, and taken there in
// double-double, so that the quarter turns are exact and the eighths the
// same value twice. An exact zero is +0.
template <class R = double>
ComplexOf<R> turn_cosine_sine(std::uint64_t r, std::uint64_t n);

// Whether the quick path alone decided both of θ's roundings to R: for the
// tests, which check that the accurate path agrees where it need not run.
template <class R = double>
bool quick_path_decides(double theta);

// The accurate path alone, rounded to R, for the same tests.
template <class R = double>
ComplexOf<R> accurate_cosine_sine(double theta);

}  // namespace transform_trig
