// SPDX-License-Identifier: MIT
// The copy of a strided array into another of the same rank, cut or padded
// with zeros along every axis: the first step of every transform, which
// brings any axis of any view into the rows that the engine transforms.
#pragma once

#include <cstddef>
#include "small_vector.h"

namespace fftdemo_python {

// An array in memory: its first element, and per axis its length and the
// bytes from one element to the next (any sign).
struct Strided {
    char* data;
    SmallVector<std::ptrdiff_t> shape;
    SmallVector<std::ptrdiff_t> strides;
};

// Copies the elements of `from` (of `element` bytes each) that lie inside
// `to`'s shape to the same indices of `to`, and sets the rest of `to` to
// zero bytes (+0.0).
void resize_copy(const Strided& from, const Strided& to, std::size_t element);

}  // namespace fftdemo_python
