// SPDX-License-Identifier: MIT
// What a call asks for, in numpy.fft's terms (n or s, axis or axes, norm)
// and scipy.fft's (workers), checked and brought to the engine's: the axes
// and their lengths, the one factor that the norm multiplies by, and the
// threads.
#pragma once

#include <pybind11/numpy.h>

#include <cstddef>
#include "small_vector.h"

namespace fftdemo_python {

enum class Transform { Forward, Inverse, RealForward, RealInverse };

struct Request {
    Transform transform;
    SmallVector<std::size_t> axes;     // each in [0, ndim), in the caller's order
    SmallVector<std::size_t> lengths;  // each axis's points, the real side's for real input
    double factor;                     // what the norm multiplies the result by; 1 for none
    unsigned threads;                  // the engine's: 0 for one a processor
};

// Checks the arguments against the array `a` (already of the transform's
// dtype) and raises numpy's errors for bad ones: numpy.AxisError for an
// axis out of range or for more lengths in s than the array has axes,
// ValueError for a bad length, norm or workers, and a ValueError that names
// the length for one above 2^30.
//   s and axes: None or sequences of ints, as numpy.fft.fftn takes them
//   (the 1-D functions pass (n,) or None, and (axis,)); a length in s may
//   be None, the axis's own, or a float of a whole number;
//   norm: None, "backward", "ortho" or "forward";
//   workers: None (1), a positive count, or a negative one counted back from
//   the processors (-1: all of them), as scipy.fft takes it.
Request parse(Transform transform, const pybind11::array& a, pybind11::handle s, pybind11::handle axes,
              pybind11::handle norm, pybind11::handle workers);

// Whether the engine's plans take `length` points along one axis.
bool takes_length(std::size_t length);

}  // namespace fftdemo_python
