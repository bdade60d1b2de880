// SPDX-License-Identifier: MIT
// The built-in test signal: 32 real parts with two decimals, imaginary parts
// all zero.
#include "demo/test_signal.h"

const double sample_re[SIGNAL_LENGTH] = {
    -28.66, -32.43, -8.42, 40.22, 1.14,  -25.05, 12.14, 27.82,  //
    2.40,   -19.68, 7.55,  17.22, -0.58, -12.50, 0.89,  10.45,  //
    -1.16,  -7.06,  -0.23, 4.59,  1.45,  -3.40,  3.03,  3.05,   //
    3.67,   -0.51,  -4.35, -1.45, 5.64,  -0.96,  -4.46, -1.25,
};

const double sample_im[SIGNAL_LENGTH] = {};
