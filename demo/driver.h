// SPDX-License-Identifier: MIT
// The demonstration run: load the test signal and print it; transform it and
// print its spectrum; convert the spectrum to magnitude and phase and print
// that too.
#pragma once

#include <cstdint>
#include <cstdio>

#include "transform/fft.h"

// Copies `count` real parts from `re` and imaginary parts from `im` into
// `out`, element by element. A negative count copies nothing.
void load_samples(const double* re, const double* im, Complex* out, std::int16_t count);

// Performs the whole run, writing the tables to `out` and any failure, as one
// line, to `err`. Returns the process's exit status: 0, or 1 when the twiddle
// table cannot be allocated (after the signal table) or the output could not
// be written (after all three tables).
int run_demo(std::FILE* out, std::FILE* err);
