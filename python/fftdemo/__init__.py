# SPDX-License-Identifier: MIT
"""fftdemo's transform engine for Python: numpy.fft's transforms, with the same bits everywhere.

Every function takes numpy.fft's arguments (n or s, axis or axes, norm) and
scipy.fft's workers, on any axes of any array, and returns what numpy.fft
returns, to numpy's accuracy. Its bits are those of the engine's C interface
on the same data, on every processor and for every number of workers.

hfft and ihfft are irfft and rfft of the conjugate, as numpy's are; fftfreq,
rfftfreq, fftshift and ifftshift are numpy.fft's own.

Every length from 1 to 2^30 points an axis; a longer one raises a ValueError
that names it. Data is complex128, or float64 for rfft, rfft2 and rfftn;
other dtypes are converted, as numpy converts them. float32 and complex64
stay single, as scipy.fft keeps them (and numpy 2 keeps float32): the
engine's single-precision transforms give complex64, and float32 from the
real inverses, with bits of their own, the same everywhere. The engine works
without the GIL, but for calls of fewer than 1024 points. out, as numpy 2's:
the array, of the result's shape, that the result is written into (cast as
numpy casts it, "same_kind") and that is returned.

norm: "backward" (the default) divides the inverse by the points, as the
engine's inverse does; "forward" and "ortho" multiply the engine's result by
1/n, n, 1/sqrt(n) or sqrt(n), the double nearest it (for single precision,
the float nearest that): one more rounding of each value, none where the
factor is a power of two.

fftdemo.scipy_backend makes scipy.fft use the engine:

    with scipy.fft.set_backend(fftdemo.scipy_backend):
        spectrum = scipy.fft.fft(x)
"""
import numpy
from numpy.fft import fftfreq, fftshift, ifftshift, rfftfreq

from . import _engine

__version__ = _engine.version()
# The transforms, and numpy.fft's helpers, which are numpy's own: so that
# `import fftdemo as fft` stands for numpy.fft in a script.
TRANSFORMS = ("fft", "ifft", "rfft", "irfft", "hfft", "ihfft", "fft2", "ifft2", "rfft2", "irfft2",
              "fftn", "ifftn", "rfftn", "irfftn")
__all__ = list(TRANSFORMS) + ["fftfreq", "rfftfreq", "fftshift", "ifftshift", "kernel"]


def _written(result, out):
    """numpy 2's out: the result written into it."""
    if getattr(out, "shape", None) != result.shape:
        raise ValueError("output array has wrong shape.")
    numpy.copyto(out, result, casting="same_kind")
    return out


def kernel():
    """The name of the instruction set whose code transforms, such as "avx512"."""
    return _engine.kernel()


def fft(a, n=None, axis=-1, norm=None, workers=None, *, out=None):
    """The transform along one axis, cut or padded with zeros to n points, as numpy.fft.fft."""
    result = _engine.fft(a, None if n is None else (n,), (axis,), norm, workers)
    return result if out is None else _written(result, out)


def ifft(a, n=None, axis=-1, norm=None, workers=None, *, out=None):
    """The inverse along one axis, as numpy.fft.ifft."""
    result = _engine.ifft(a, None if n is None else (n,), (axis,), norm, workers)
    return result if out is None else _written(result, out)


def rfft(a, n=None, axis=-1, norm=None, workers=None, *, out=None):
    """The n // 2 + 1 values of the transform of real input along one axis, as numpy.fft.rfft."""
    result = _engine.rfft(a, None if n is None else (n,), (axis,), norm, workers)
    return result if out is None else _written(result, out)


def irfft(a, n=None, axis=-1, norm=None, workers=None, *, out=None):
    """The n reals whose rfft is a (n: 2 * (len - 1) by default), as numpy.fft.irfft."""
    result = _engine.irfft(a, None if n is None else (n,), (axis,), norm, workers)
    return result if out is None else _written(result, out)


# A Hermitian signal's transforms are the real ones with the norm's
# direction swapped, as numpy computes them; a norm that is none of the
# three goes on to the engine, which names it.
_SWAPPED = {None: "forward", "backward": "forward", "ortho": "ortho", "forward": "backward"}


def _swapped(norm):
    try:
        return _SWAPPED.get(norm, norm)
    except TypeError:
        return norm


def hfft(a, n=None, axis=-1, norm=None, workers=None, *, out=None):
    """The n reals (2 * (len - 1) by default) of the transform of a signal with
    Hermitian symmetry, given by its first half, as numpy.fft.hfft: irfft of
    its conjugate, the norm's direction swapped."""
    return irfft(numpy.conjugate(numpy.asarray(a)), n, axis, _swapped(norm), workers, out=out)


def ihfft(a, n=None, axis=-1, norm=None, workers=None, *, out=None):
    """The n // 2 + 1 values of the inverse of hfft, as numpy.fft.ihfft: the
    conjugate of rfft, the norm's direction swapped."""
    result = numpy.conjugate(rfft(a, n, axis, _swapped(norm), workers))
    return result if out is None else _written(result, out)


def fft2(a, s=None, axes=(-2, -1), norm=None, workers=None, *, out=None):
    """The 2-D transform, as numpy.fft.fft2."""
    result = _engine.fft(a, s, axes, norm, workers)
    return result if out is None else _written(result, out)


def ifft2(a, s=None, axes=(-2, -1), norm=None, workers=None, *, out=None):
    """The 2-D inverse, as numpy.fft.ifft2."""
    result = _engine.ifft(a, s, axes, norm, workers)
    return result if out is None else _written(result, out)


def rfft2(a, s=None, axes=(-2, -1), norm=None, workers=None, *, out=None):
    """The 2-D transform of real input, as numpy.fft.rfft2."""
    result = _engine.rfft(a, s, axes, norm, workers)
    return result if out is None else _written(result, out)


def irfft2(a, s=None, axes=(-2, -1), norm=None, workers=None, *, out=None):
    """The 2-D inverse to real output, as numpy.fft.irfft2."""
    result = _engine.irfft(a, s, axes, norm, workers)
    return result if out is None else _written(result, out)


def fftn(a, s=None, axes=None, norm=None, workers=None, *, out=None):
    """The transform along the axes (all by default), as numpy.fft.fftn."""
    result = _engine.fft(a, s, axes, norm, workers)
    return result if out is None else _written(result, out)


def ifftn(a, s=None, axes=None, norm=None, workers=None, *, out=None):
    """The inverse along the axes, as numpy.fft.ifftn."""
    result = _engine.ifft(a, s, axes, norm, workers)
    return result if out is None else _written(result, out)


def rfftn(a, s=None, axes=None, norm=None, workers=None, *, out=None):
    """The transform of real input along the axes, the last of them halved, as numpy.fft.rfftn."""
    result = _engine.rfft(a, s, axes, norm, workers)
    return result if out is None else _written(result, out)


def irfftn(a, s=None, axes=None, norm=None, workers=None, *, out=None):
    """The inverse to real output along the axes, as numpy.fft.irfftn."""
    result = _engine.irfft(a, s, axes, norm, workers)
    return result if out is None else _written(result, out)

from . import scipy_backend  # noqa: E402  (it takes the functions above)
