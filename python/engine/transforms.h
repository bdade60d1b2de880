// SPDX-License-Identifier: MIT
// The module's transforms: numpy.fft's, on any axes of any strided array,
// through the engine's plans.
//
// The axes of a call, when they are at most three and all different, are
// one grid: the array is copied, each axis cut or padded to its length, into
// a buffer whose last axes they are, in the caller's order, and the engine
// transforms the buffer's grids as one batch with the grid plan of those
// lengths. The result is that buffer, its axes put back in the array's
// order (a view, as numpy's is for an axis other than the last). So its
// bits are the grid plan's: the 1-D transforms along the last of the axes,
// then along each earlier one back to the first; for real input, the real
// transform along the last and the complex ones along the others; the real
// inverse, the complex inverses first, then the real one along the last.
//
// Other axes (more than three, or one named twice) run one axis at a time
// in that order, as numpy.fft runs them, each cut or padded just before its
// own transform. Then the norm's factor multiplies every value, once.
#pragma once

#include <pybind11/numpy.h>

#include "arguments.h"

namespace fftdemo_python {

// The transform of `a`, converted to complex128 (float64 for the real
// forward transform) as numpy converts it, with the arguments of parse();
// float32 and complex64 arrays to complex64 (float32 for the real forward
// transform) and their results of single precision, as scipy.fft keeps them.
pybind11::object transform(Transform transform, pybind11::handle a, pybind11::handle s, pybind11::handle axes,
                           pybind11::handle norm, pybind11::handle workers);

}  // namespace fftdemo_python
