# SPDX-License-Identifier: MIT
"""Every function against numpy.fft: the same shapes and dtypes, and values within
a few epsilon per stage of the transform."""
import numpy
import pytest

import fftdemo
from conftest import complex_data

EPSILON = numpy.finfo(numpy.float64).eps

# (function, shape, keyword arguments), each with every norm.
CASES = [
    ("fft", (1,), {}),
    ("fft", (2,), {}),
    ("fft", (1 << 16,), {}),
    ("fft", (8, 3), {"n": 4, "axis": 0}),
    ("ifft", (5, 100), {"n": 128}),
    ("rfft", (1 << 15,), {}),
    ("rfft", (7, 16), {"n": 64, "axis": -1}),
    ("rfft", (1,), {}),
    ("irfft", (513,), {}),
    ("irfft", (3, 10, 4), {"n": 16, "axis": 1}),
    ("irfft", (1,), {"n": 1}),
    ("fft2", (64, 128), {}),
    ("ifft2", (3, 16, 16), {"s": (32, 8)}),
    ("rfft2", (256, 64), {}),
    ("irfft2", (32, 17), {}),
    ("irfft2", (8, 8, 8), {"s": (4, 16), "axes": (0, 2)}),
    ("fftn", (16, 8, 32), {}),
    ("ifftn", (4, 4, 4, 4), {"axes": (0, 1, 2, 3)}),
    ("rfftn", (8, 16, 32), {"axes": (2, 0)}),
    ("irfftn", (16, 8, 9), {}),
    ("hfft", (33,), {}),
    ("hfft", (4, 9), {"n": 32, "axis": 1}),
    ("ihfft", (64,), {}),
    ("ihfft", (16, 3), {"n": 8, "axis": 0}),
    # Every kind of length: mixed radix, Rader's primes, the chirp's.
    ("fft", (30,), {}),
    ("fft", (1009,), {}),
    ("ifft", (3, 10007), {}),
    ("fft", (4, 7), {"n": 13, "axis": 0}),
    ("rfft", (1000,), {}),
    ("rfft", (3, 101), {}),
    ("rfft", (2, 4097), {}),
    ("irfft", (501,), {}),
    ("irfft", (3, 51), {"n": 101}),
    ("fft2", (480, 640), {}),
    ("rfft2", (100, 75), {}),
    ("irfft2", (7, 11), {"s": (7, 21)}),
    ("fftn", (7, 11, 13), {}),
    ("rfftn", (10, 12, 9), {}),
    ("irfftn", (10, 12, 9), {"s": (10, 12, 17)}),
    ("hfft", (20,), {"n": 39}),
]


def relative_error(actual, wanted):
    scale = numpy.sqrt(numpy.mean(numpy.abs(wanted) ** 2))
    return numpy.sqrt(numpy.mean(numpy.abs(actual - wanted) ** 2)) / scale if scale else 0.0


@pytest.mark.parametrize("function, shape, kwargs", CASES)
@pytest.mark.parametrize("norm", ["backward", "ortho", "forward"])
def test_every_function_is_as_close_to_numpy_as_a_radix_2_transform_is(random, function, shape, kwargs, norm):
    a = random.standard_normal(shape) if function.startswith(("rfft", "ihfft")) else complex_data(random, shape)
    ours = getattr(fftdemo, function)(a, norm=norm, **kwargs)
    theirs = getattr(numpy.fft, function)(a, norm=norm, **kwargs)
    assert ours.shape == theirs.shape and ours.dtype == theirs.dtype
    stages = max(1, int(numpy.log2(max(a.size, ours.size))))
    assert relative_error(ours, theirs) <= 2 * EPSILON * stages


@pytest.mark.parametrize("dtype", [numpy.int16, numpy.int64, numpy.float16, numpy.bool_, ">f8", ">c16"])
def test_other_dtypes_are_converted_as_numpy_converts_them(random, dtype):
    a = (random.standard_normal(64) * 10).astype(dtype)
    assert fftdemo.fft(a).dtype == numpy.complex128
    numpy.testing.assert_allclose(fftdemo.fft(a), numpy.fft.fft(a), rtol=1e-13, atol=1e-12)
    if numpy.dtype(dtype).kind != "c":
        numpy.testing.assert_allclose(fftdemo.rfft(a), numpy.fft.rfft(a), rtol=1e-13, atol=1e-12)
    assert numpy.array_equal(fftdemo.fft(list(a)), fftdemo.fft(a))


SINGLE_EPSILON = 2.0 ** -24


@pytest.mark.parametrize("function, shape, kwargs", CASES)
@pytest.mark.parametrize("norm", ["backward", "ortho", "forward"])
def test_single_precision_is_as_close_to_the_exact_transform_as_its_bound(random, function, shape, kwargs, norm):
    # Against numpy's double transform of the same float32 values, within
    # 2 ε log2 N of single precision; the dtype is the single one.
    real_input = function.startswith(("rfft", "ihfft"))
    a = (random.standard_normal(shape) if real_input else complex_data(random, shape)).astype(
        numpy.float32 if real_input else numpy.complex64)
    ours = getattr(fftdemo, function)(a, norm=norm, **kwargs)
    theirs = getattr(numpy.fft, function)(a.astype(numpy.float64 if real_input else numpy.complex128), norm=norm,
                                          **kwargs)
    assert ours.shape == theirs.shape
    assert ours.dtype == (numpy.float32 if theirs.dtype == numpy.float64 else numpy.complex64)
    stages = max(1, int(numpy.log2(max(a.size, ours.size))))
    assert relative_error(ours.astype(theirs.dtype), theirs) <= 2 * SINGLE_EPSILON * stages


def test_a_round_trip_gives_the_data_back(random):
    a = complex_data(random, (4, 256))
    for forward, inverse in (("fft", "ifft"), ("fft2", "ifft2"), ("fftn", "ifftn")):
        numpy.testing.assert_allclose(getattr(fftdemo, inverse)(getattr(fftdemo, forward)(a)), a, atol=1e-14)
    reals = a.real.copy()
    numpy.testing.assert_allclose(fftdemo.irfftn(fftdemo.rfftn(reals), s=reals.shape), reals, atol=1e-14)


def test_the_module_has_every_name_of_numpy_fft():
    # So that `import fftdemo as fft` stands for numpy.fft in a script.
    assert set(numpy.fft.__all__) <= set(fftdemo.__all__)
    for helper in ("fftfreq", "rfftfreq", "fftshift", "ifftshift"):
        assert getattr(fftdemo, helper) is getattr(numpy.fft, helper)
    assert numpy.array_equal(fftdemo.fftshift(fftdemo.fftfreq(8, 0.5)), numpy.fft.fftshift(numpy.fft.fftfreq(8, 0.5)))
