# SPDX-License-Identifier: MIT
"""fftdemo as a backend of scipy.fft.

    with scipy.fft.set_backend(fftdemo.scipy_backend):  # inside the block
        ...
    # From now on: fftdemo first, and scipy's own for what fftdemo hands on.
    scipy.fft.set_global_backend(fftdemo.scipy_backend)
    scipy.fft.register_backend("scipy")

It takes the transforms that fftdemo has (fft, ifft, rfft, irfft and their 2-D
and n-D forms, hfft and ihfft) of float64, complex128 and integer data, of
every length, with scipy's arguments; workers=None is scipy.fft's current
count (set_workers). Everything else (float32 or complex64 data, a plan, a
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
# Each transform's function, its parameters in scipy's order, and whether
# its input is real.
_TRANSFORMS = {name: (getattr(fftdemo, name), _ONE_AXIS if name in ("fft", "ifft", "rfft", "irfft", "hfft", "ihfft")
                      else _AXES, name.startswith(("r", "ih")))
               for name in fftdemo.TRANSFORMS}


def _taken(dtype, real_input):
    if dtype.kind in "biu":
        return True
    if dtype == numpy.float64:
        return True
    return dtype == numpy.complex128 and not real_input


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
    transform, parameters, real = entry
    if len(args) > len(parameters):
        return NotImplemented
    arguments = dict(zip(parameters, args))
    for name, value in kwargs.items():
        if name in arguments or name not in parameters + ("plan",):
            return NotImplemented  # scipy says what is wrong
        arguments[name] = value
    if arguments.pop("plan", None) is not None or "x" not in arguments:
        return NotImplemented
    arguments.pop("overwrite_x", None)
    x = numpy.asarray(arguments.pop("x"))
    # Each axis once: scipy says what is wrong with an axis named twice.
    if _repeats(arguments.get("axes"), x.ndim):
        return NotImplemented
    # scipy refuses complex input to rfft: that is for scipy to say.
    if not _taken(x.dtype, real):
        return NotImplemented
    if arguments.get("workers") is None:
        import scipy.fft
        arguments["workers"] = scipy.fft.get_workers()
    try:
        return transform(x, **arguments)
    except (ValueError, TypeError):
        return NotImplemented
