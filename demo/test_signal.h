// SPDX-License-Identifier: MIT
// The built-in test signal: 32 complex samples, real values with two decimals
// and imaginary parts all zero.
#pragma once

#include <cstdint>

// The number of points and its base-2 logarithm, kept as two constants.
constexpr std::int16_t SIGNAL_LENGTH = 32;
constexpr std::int16_t SIGNAL_LOG2 = 5;

extern const double sample_re[SIGNAL_LENGTH];
extern const double sample_im[SIGNAL_LENGTH];
