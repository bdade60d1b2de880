# SPDX-License-Identifier: MIT
"""The engine's C interface through ctypes, and what fftdemo's functions must return by it.

The library is the one at $FFTDEMO_C_LIBRARY, which ctest sets: the engine
built as a shared library of the C interface alone. expected() lays out the
data with numpy as the module's documentation says (the axes moved last, each
cut or padded), transforms it with one call of the C interface, of double or
of single precision, multiplies by the norm's factor, and puts the axes
back: an oracle that shares none of the module's code.
"""
import ctypes
import os

import numpy

FORWARD, INVERSE = 1, -1


class _Plan:
    def __init__(self, library, dims, real, single):
        self._library = library
        self.handle = ctypes.c_void_p()
        create = library.fftdemo_plan_create_nd_real if real else library.fftdemo_plan_create_nd
        if single:
            create = library.fftdemo_plan_create_nd_real_f32 if real else library.fftdemo_plan_create_nd_f32
        array = (ctypes.c_size_t * len(dims))(*dims)
        status = create(ctypes.byref(self.handle), len(dims), array)
        if status != 0:
            raise ValueError(f"fftdemo_plan_create_nd of {dims}: status {status}")

    def __del__(self):
        self._library.fftdemo_plan_destroy(self.handle)


def library():
    path = os.environ.get("FFTDEMO_C_LIBRARY")
    if not path:
        raise RuntimeError("FFTDEMO_C_LIBRARY names no library of the C interface (ctest sets it)")
    engine = ctypes.CDLL(path)
    size_t, pointer = ctypes.c_size_t, ctypes.c_void_p
    engine.fftdemo_plan_create_nd.argtypes = [ctypes.POINTER(pointer), size_t, ctypes.POINTER(size_t)]
    engine.fftdemo_plan_create_nd_real.argtypes = engine.fftdemo_plan_create_nd.argtypes
    engine.fftdemo_plan_destroy.argtypes = [pointer]
    engine.fftdemo_transform_many.argtypes = [pointer, pointer, size_t, size_t, ctypes.c_int, ctypes.c_uint]
    engine.fftdemo_real_forward_many.argtypes = [pointer, pointer, size_t, pointer, size_t, size_t, ctypes.c_uint]
    engine.fftdemo_real_inverse_many.argtypes = engine.fftdemo_real_forward_many.argtypes
    for name in ("plan_create_nd", "plan_create_nd_real", "transform_many", "real_forward_many", "real_inverse_many"):
        getattr(engine, f"fftdemo_{name}_f32").argtypes = getattr(engine, f"fftdemo_{name}").argtypes
    return engine


def _check(status, call):
    if status != 0:
        raise ValueError(f"{call}: status {status}")


def _grids(engine, kind, data, dims, single):
    rank = len(dims)
    count = int(numpy.prod(data.shape[:-rank], dtype=numpy.int64)) if data.ndim > rank else 1
    points = int(numpy.prod(dims))
    values = points // dims[-1] * (dims[-1] // 2 + 1)
    plan = _Plan(engine, dims, kind in ("rfft", "irfft"), single)
    real, complex_ = (numpy.float32, numpy.complex64) if single else (numpy.float64, numpy.complex128)
    call = (lambda name: getattr(engine, f"fftdemo_{name}_f32")) if single else (lambda name: getattr(engine, f"fftdemo_{name}"))
    if kind in ("fft", "ifft"):
        out = numpy.ascontiguousarray(data, dtype=complex_).copy()
        _check(call("transform_many")(plan.handle, out.ctypes.data, count, points,
                                      FORWARD if kind == "fft" else INVERSE, 1), kind)
    elif kind == "rfft":
        source = numpy.ascontiguousarray(data, dtype=real)
        out = numpy.empty(data.shape[:-1] + (dims[-1] // 2 + 1,), dtype=complex_)
        _check(call("real_forward_many")(plan.handle, source.ctypes.data, points, out.ctypes.data,
                                         values, count, 1), kind)
    else:
        source = numpy.ascontiguousarray(data, dtype=complex_)
        out = numpy.empty(data.shape[:-1] + (dims[-1],), dtype=real)
        _check(call("real_inverse_many")(plan.handle, source.ctypes.data, values, out.ctypes.data,
                                         points, count, 1), kind)
    return out


def _resized(data, shape):
    """data cut or padded with zeros to shape, every axis at its start."""
    out = numpy.zeros(shape, dtype=data.dtype)
    common = tuple(slice(0, min(a, b)) for a, b in zip(data.shape, shape))
    out[common] = data[common]
    return out


def expected(engine, kind, a, s, axes, norm=None, single=False):
    """What fftdemo.<kind>n(a, s, axes, norm) must return, bit for bit: at most three distinct axes;
    single, of an array of float32 or complex64."""
    if single:
        a = numpy.asarray(a, dtype=numpy.float32 if kind == "rfft" else numpy.complex64)
    else:
        a = numpy.asarray(a, dtype=numpy.float64 if kind == "rfft" else numpy.complex128)
    axes = [axis % a.ndim for axis in axes]
    moved = numpy.moveaxis(a, axes, range(a.ndim - len(axes), a.ndim))
    dims = list(s)
    shape = list(moved.shape[:a.ndim - len(axes)]) + dims
    if kind == "irfft":
        shape[-1] = dims[-1] // 2 + 1
    out = _grids(engine, kind, _resized(moved, shape), dims, single)
    points = float(numpy.prod(dims))
    inverse = kind in ("ifft", "irfft")
    factor = {None: 1.0, "backward": 1.0,
              "forward": points if inverse else 1.0 / points,
              "ortho": numpy.sqrt(points) if inverse else numpy.sqrt(1.0 / points)}[norm]
    if factor != 1.0:
        # Each part on its own: numpy's complex product by a real would
        # multiply by its zero imaginary part too.
        parts = out.view(numpy.float32 if single else numpy.float64)
        parts *= numpy.float32(factor) if single else factor
    return numpy.moveaxis(out, range(a.ndim - len(axes), a.ndim), axes)


def same_bits(actual, wanted):
    """Whether two arrays hold the same values bit for bit (NaN anywhere in the same places)."""
    actual, wanted = numpy.asarray(actual), numpy.asarray(wanted)
    if actual.shape != wanted.shape or actual.dtype != wanted.dtype:
        return False
    single = actual.dtype in (numpy.float32, numpy.complex64)
    whole, real = (numpy.uint32, numpy.float32) if single else (numpy.uint64, numpy.float64)
    a = numpy.ascontiguousarray(actual).view(whole)
    b = numpy.ascontiguousarray(wanted).view(whole)
    nan = numpy.isnan(numpy.ascontiguousarray(actual).view(real))
    return bool(numpy.all((a == b) | nan) and numpy.array_equal(nan, numpy.isnan(
        numpy.ascontiguousarray(wanted).view(real))))
