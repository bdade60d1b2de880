// SPDX-License-Identifier: MIT
// fftdemo.hpp as a C++17 program uses it, pointers and sizes (no spans):
// built as C++17, called from the C++20 tests.
#pragma once

#include <complex>
#include <cstddef>

// The real transform of `size` reals into `out`; false where fftdemo::error
// was thrown.
bool cpp17_real_forward(const double* in, std::size_t size, std::complex<double>* out, std::size_t out_size);
