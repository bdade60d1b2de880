# SPDX-License-Identifier: MIT
"""fftdemo as a backend of scipy.fft.

    with scipy.fft.set_backend(fftdemo.scipy_backend):  # inside the block
        ...
    scipy.fft.set_global_backend(fftdemo.scipy_backend)  # from now on

It takes the transforms that fftdemo has (fft, ifft, rfft, irfft and their 2-D
and n-D forms, hfft and ihfft) of float64, complex128 and integer data, at powers of two, with
scipy's arguments; workers=None is scipy.fft's current count (set_workers).
For everything else (another length, float32 or complex64 data, a plan, a
transform fftdemo lacks) it returns NotImplemented, and scipy.fft goes on to
its own backend.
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
