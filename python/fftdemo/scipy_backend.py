# SPDX-License-Identifier: MIT
"""fftdemo as a backend of scipy.fft.

    with scipy.fft.set_backend(fftdemo.scipy_backend):  # inside the block
        ...
    # From now on: fftdemo first, and scipy's own for what fftdemo hands on.
    scipy.fft.set_global_backend(fftdemo.scipy_backend)
    scipy.fft.register_backend("scipy")

It takes the transforms that fftdemo has (fft, ifft, rfft, irfft and their 2-D
and n-D forms, hfft and ihfft) of float64, complex128, float32, complex64
and integer data, of every length, with scipy's arguments, single precision
kept single as scipy keeps it; workers=None is scipy.fft's current count
(set_workers). Everything else (float16 or long double data, a plan, a
transform fftdemo lacks such as dct, arguments that scipy refuses) it hands
on, returning NotImplemented, to the next backend: scipy's own, inside
set_backend, or where it is registered. (A global backend alone has no
next one: scipy.fft then raises BackendNotImplementedError.)
"""
import numpy

import fftdemo

__ua_domain__ = "numpy.scipy.fft"

_ONE_AXIS = ("x", "n", "axis", "norm", "overwrite_x", "workers")
_AXES = ("x", "s", "axes", "norm", "overwrite_x", "workers")
# Each transform's function, its parameters in scipy's order, whether its
# input is real, and its axes where the call gives none. fftdemo's functions
# take (x, n or s, axis or axes, norm, workers) in that order.
_TRANSFORMS = {name: (getattr(fftdemo, name), _ONE_AXIS, name.startswith(("r", "ih")), -1)
               for name in ("fft", "ifft", "rfft", "irfft", "hfft", "ihfft")}
_TRANSFORMS.update({name: (getattr(fftdemo, name), _AXES, name.startswith("r"), (-2, -1) if name.endswith("2") else None)
                    for name in fftdemo.TRANSFORMS if name not in _TRANSFORMS})
# The dtypes taken, by their characters: booleans, integers, float32 and
# float64, and complex64 and complex128 where the input need not be real.
_REAL_TAKEN = "?bBhHiIlLqQfd"
_TAKEN = _REAL_TAKEN + "FD"
_get_workers = None


def _default_workers():
    """scipy.fft's count of workers in this context (set_workers)."""
    global _get_workers
    if _get_workers is None:
        import scipy.fft
        _get_workers = scipy.fft.get_workers
    return _get_workers()


def _repeats(axes, ndim):
    """Whether `axes` names an axis of ndim twice (as -1 and ndim - 1, say)."""
    if axes is None or ndim == 0:
        return False
    try:
        named = [int(a) % ndim for a in axes]
    except (TypeError, ValueError):
        return False  # not axes: the transform says what is wrong
    return len(set(named)) != len(named)


def __ua_function__(method, args, kwargs):
    entry = _TRANSFORMS.get(method.__name__)
    if entry is None:
        return NotImplemented
    transform, parameters, real, axes = entry
    given = len(args)
    if given > len(parameters):
        return NotImplemented
    # The arguments by place, then by name (a few comparisons: this runs at
    # every call, and small transforms take a microsecond).
    x = args[0] if given else None
    length = args[1] if given > 1 else None
    if given > 2:
        axes = args[2]
    norm = args[3] if given > 3 else None
    workers = args[5] if given > 5 else None
    for name, value in kwargs.items():
        if name == "workers" and given < 6:
            workers = value
        elif name == "norm" and given < 4:
            norm = value
        elif name == parameters[1] and given < 2:
            length = value
        elif name == parameters[2] and given < 3:
            axes = value
        elif (name == "overwrite_x" and given < 5) or (name == "plan" and value is None):
            pass
        elif name == "x" and not given:
            x = value
            given = -1
        else:
            return NotImplemented  # a plan of scipy's, or arguments that scipy says are wrong
    if not given:
        return NotImplemented
    if type(x) is not numpy.ndarray:
        x = numpy.asarray(x)
    # scipy refuses complex input to rfft: that is for scipy to say.
    if x.dtype.char not in (_REAL_TAKEN if real else _TAKEN):
        return NotImplemented
    # Each axis once: scipy says what is wrong with an axis named twice.
    if parameters is _AXES and _repeats(axes, x.ndim):
        return NotImplemented
    if workers is None:
        workers = _default_workers()
    try:
        return transform(x, length, axes, norm, workers)
    except (ValueError, TypeError):
        return NotImplemented
