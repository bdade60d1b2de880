# SPDX-License-Identifier: MIT
"""The module's bits are the C interface's on the same data: every function,
every norm, axes and views of every kind, and every number of workers."""
import numpy
import pytest

import fftdemo
from c_interface import expected, same_bits
from conftest import complex_data

# (function, kind of the C call, shape, s, axes), s and axes as passed; the
# C call's s and axes are worked out from the array where they are None.
CASES = [
    ("fft", "fft", (64,), None, None),
    ("fft", "fft", (3, 16), (32,), (0,)),        # padded, along the first axis
    ("ifft", "ifft", (5, 64), (16,), (-1,)),     # cut
    ("rfft", "rfft", (1024,), None, None),
    ("rfft", "rfft", (4, 8, 2), (8,), (1,)),
    ("irfft", "irfft", (33,), None, None),       # 64 reals by default
    ("irfft", "irfft", (2, 9, 3), (32,), (1,)),
    ("fft2", "fft", (16, 32), None, (-2, -1)),
    ("ifft2", "ifft", (3, 8, 16), (16, 4), (-1, -2)),  # the axes the other way round
    ("rfft2", "rfft", (2, 16, 8), None, (0, 2)),
    ("irfft2", "irfft", (8, 5), None, (-2, -1)),
    ("fftn", "fft", (4, 8, 16), None, None),
    ("ifftn", "ifft", (2, 4, 8, 16), (8, 8, 8), None),
    ("rfftn", "rfft", (4, 4, 4), (2, 8, 16), (2, 0, 1)),
    ("irfftn", "irfft", (4, 8, 5), None, None),
    # Lengths of every kind.
    ("fft", "fft", (1000,), None, None),
    ("ifft", "ifft", (3, 17), (1009,), (-1,)),
    ("rfft", "rfft", (2, 45), (44,), (1,)),
    ("rfft", "rfft", (101,), None, None),
    ("irfft", "irfft", (51,), (101,), None),
    ("fft2", "fft", (48, 64), (30, 45), (-2, -1)),
    ("rfft2", "rfft", (7, 11), None, (0, 1)),
    ("irfftn", "irfft", (10, 12, 9), (10, 12, 17), None),
]


def c_arguments(function, a, s, axes):
    """The s and axes of the C call, as numpy.fft works them out."""
    if axes is None:
        axes = tuple(range(a.ndim)) if s is None else tuple(range(a.ndim - len(s), a.ndim))
    if s is None:
        s = [a.shape[axis] for axis in axes]
        if function.startswith("irfft"):
            s[-1] = 2 * (s[-1] - 1)
    return list(s), axes


def call(function, a, s, axes, **options):
    if function in ("fft", "ifft", "rfft", "irfft"):
        return getattr(fftdemo, function)(a, n=None if s is None else s[0], axis=-1 if axes is None else axes[0],
                                          **options)
    if axes is None:
        return getattr(fftdemo, function)(a, s=s, **options)
    return getattr(fftdemo, function)(a, s=s, axes=axes, **options)


@pytest.mark.parametrize("function, kind, shape, s, axes", CASES)
@pytest.mark.parametrize("norm", [None, "backward", "ortho", "forward"])
def test_every_function_has_the_bits_of_the_c_interface(engine, random, function, kind, shape, s, axes, norm):
    real_input = function.startswith("rfft")
    a = random.standard_normal(shape) if real_input else complex_data(random, shape)
    c_s, c_axes = c_arguments(function, a, s, axes)
    want = expected(engine, kind, a, c_s, c_axes, norm)
    got = call(function, a, s, axes, norm=norm)
    assert got.dtype == want.dtype and got.shape == want.shape
    assert same_bits(got, want), f"{function} of {shape}, s {s}, axes {axes}, norm {norm}"


@pytest.mark.parametrize("function, kind, shape, s, axes", CASES)
@pytest.mark.parametrize("norm", [None, "ortho"])
def test_single_precision_stays_single_with_the_bits_of_the_c_interface(engine, random, function, kind, shape, s,
                                                                         axes, norm):
    real_input = function.startswith("rfft")
    a = (random.standard_normal(shape) if real_input else complex_data(random, shape)).astype(
        numpy.float32 if real_input else numpy.complex64)
    c_s, c_axes = c_arguments(function, a, s, axes)
    want = expected(engine, kind, a, c_s, c_axes, norm, single=True)
    got = call(function, a, s, axes, norm=norm)
    assert got.dtype == (numpy.float32 if function.startswith("irfft") else numpy.complex64)
    assert got.dtype == want.dtype and got.shape == want.shape
    assert same_bits(got, want), f"{function} of {shape}, s {s}, axes {axes}, norm {norm}"


def test_single_precision_comes_from_float32_and_complex64_alone(random):
    # float32 real input to the complex transforms is single too, as numpy 2
    # and scipy.fft keep it; other dtypes are double, as before.
    x = random.standard_normal(64)
    assert fftdemo.fft(x.astype(numpy.float32)).dtype == numpy.complex64
    assert fftdemo.hfft(x[:33].astype(numpy.complex64)).dtype == numpy.float32
    assert fftdemo.ihfft(x.astype(numpy.float32)).dtype == numpy.complex64
    for dtype in (numpy.float16, numpy.int32, numpy.float64, numpy.longdouble):
        assert fftdemo.fft(x.astype(dtype)).dtype == numpy.complex128, dtype
    assert same_bits(fftdemo.fft(x.astype(numpy.float32)), fftdemo.fft(x.astype(numpy.complex64)))


@pytest.mark.parametrize("workers", range(1, 9))
@pytest.mark.parametrize("function, shape", [("fft", (2, 1 << 16)), ("rfft", (1 << 17,)), ("irfft", (3, 1025)),
                                             ("fft2", (256, 512)), ("rfftn", (32, 64, 64)),
                                             ("ifft", (64, 256))])
@pytest.mark.parametrize("single", [False, True])
def test_every_count_of_workers_gives_the_bits_of_one(random, function, shape, workers, single):
    a = random.standard_normal(shape) if function.startswith("rfft") else complex_data(random, shape)
    if single:
        a = a.astype(numpy.float32 if function.startswith("rfft") else numpy.complex64)
    one = getattr(fftdemo, function)(a, workers=1)
    assert same_bits(getattr(fftdemo, function)(a, workers=workers), one)


def test_signed_zeros_infinities_and_nans_keep_their_bits(engine, random):
    values = random.choice([0.0, -0.0, numpy.inf, -numpy.inf, numpy.nan, 1.5, -2.0], size=(4, 64))
    a = numpy.empty(values.shape, dtype=numpy.complex128)
    a.real, a.imag = values, random.permutation(values.ravel()).reshape(values.shape)
    for norm in (None, "ortho"):
        assert same_bits(fftdemo.fft(a, norm=norm), expected(engine, "fft", a, [64], [1], norm))
        assert same_bits(fftdemo.irfft(a, n=128, norm=norm), expected(engine, "irfft", a, [128], [1], norm))


@pytest.mark.parametrize("view", [
    lambda a: a[:, ::2],          # every other column
    lambda a: a[::-1, 1:],        # rows backwards, a column left out
    lambda a: a.T,                # Fortran order
    lambda a: a[::3, ::-4],
    lambda a: numpy.broadcast_to(a[:1], a.shape),  # a stride of zero
])
@pytest.mark.parametrize("function", ["fft", "ifft", "rfft", "irfft", "fft2", "rfft2", "irfft2"])
def test_views_give_the_bits_of_their_contiguous_copies(random, view, function):
    a = random.standard_normal((16, 64)) if function.startswith("rfft") else complex_data(random, (16, 64))
    strided = view(a)
    # Powers of two that cut or pad each axis of the view.
    lengths = [1 << (length.bit_length() - 1) for length in strided.shape]
    kwargs = {"n": lengths[-1]} if function[-1] == "t" else {"s": lengths}
    got = getattr(fftdemo, function)(strided, **kwargs)
    assert same_bits(got, getattr(fftdemo, function)(numpy.ascontiguousarray(strided), **kwargs))


def test_more_than_three_axes_and_an_axis_twice_go_one_axis_at_a_time(engine, random):
    a = complex_data(random, (2, 4, 2, 8))
    step = a
    for axis in (3, 2, 1, 0):  # the last of the axes first
        step = expected(engine, "fft", step, [a.shape[axis]], [axis])
    assert same_bits(fftdemo.fftn(a), step)

    twice = expected(engine, "fft", expected(engine, "fft", a, [16], [3]), [4], [3])
    assert same_bits(fftdemo.fftn(a, s=(4, 16), axes=(3, 3)), twice)

    reals = random.standard_normal((2, 4, 2, 8))
    step = expected(engine, "rfft", reals, [8], [3])
    for axis in (2, 1, 0):
        step = expected(engine, "fft", step, [reals.shape[axis]], [axis])
    assert same_bits(fftdemo.rfftn(reals), step)

    spectrum = fftdemo.rfftn(reals)
    step = spectrum
    for axis in (2, 1, 0):
        step = expected(engine, "ifft", step, [spectrum.shape[axis]], [axis])
    assert same_bits(fftdemo.irfftn(spectrum, s=reals.shape), expected(engine, "irfft", step, [8], [3]))


def test_an_axis_named_twice_in_a_real_transform_runs_numpys_order(engine, random):
    # The complex steps from the first of the axes to the last, as numpy's
    # rfftn and irfftn run them: axis 0 cut to 2 points, then padded to 4.
    reals = random.standard_normal((4, 8))
    step = expected(engine, "rfft", reals, [8], [1])
    for length in (2, 4):
        step = expected(engine, "fft", step, [length], [0])
    assert same_bits(fftdemo.rfftn(reals, s=(2, 4, 8), axes=(0, 0, 1)), step)

    spectrum = complex_data(random, (4, 5))
    step = spectrum
    for length in (2, 4):
        step = expected(engine, "ifft", step, [length], [0])
    assert same_bits(fftdemo.irfftn(spectrum, s=(2, 4, 8), axes=(0, 0, 1)), expected(engine, "irfft", step, [8], [1]))


# (function, input shape, s, axes), with an axis named twice.
TWICE = [
    ("rfftn", (4, 8), (2, 4, 8), (0, 0, 1)),
    ("irfftn", (4, 5), (2, 4, 8), (0, 0, 1)),
    ("rfft2", (4, 8), (2, 4), (0, 0)),
    ("irfft2", (4, 8), (8, 2), (1, 1)),
    ("rfftn", (2, 4, 8), (8, 2, 4), (2, 0, 2)),
    ("fftn", (4, 8), (16, 2, 8), (1, 1, 0)),
]


@pytest.mark.parametrize("function, shape, s, axes", TWICE)
def test_an_axis_named_twice_gives_numpys_shape_and_values(random, function, shape, s, axes):
    a = random.standard_normal(shape) if function.startswith("r") else complex_data(random, shape)
    got = getattr(fftdemo, function)(a, s=s, axes=axes)
    want = getattr(numpy.fft, function)(a, s=s, axes=axes)
    assert got.shape == want.shape
    assert numpy.allclose(got, want, rtol=1e-12, atol=1e-12)


def test_an_unaligned_array_gives_the_bits_of_its_aligned_copy(random):
    # numpy arrays from a buffer may start at any byte; the engine takes
    # its values aligned, so such an array is copied first.
    spectrum = fftdemo.rfft2(random.standard_normal((4, 16)))
    raw = bytearray(spectrum.nbytes + 1)
    unaligned = numpy.frombuffer(raw, dtype=numpy.complex128, offset=1).reshape(spectrum.shape)
    unaligned[...] = spectrum
    assert unaligned.ctypes.data % 8 == 1
    assert same_bits(fftdemo.irfft(unaligned), fftdemo.irfft(spectrum))
    assert same_bits(fftdemo.irfft2(unaligned), fftdemo.irfft2(spectrum))
    assert same_bits(fftdemo.fft(unaligned, axis=0), fftdemo.fft(spectrum, axis=0))


def test_hfft_and_ihfft_are_the_real_transforms_of_the_conjugate(engine, random):
    # numpy's definitions: hfft(a, n) = irfft(conj(a), n) * n, ihfft(x) =
    # conj(rfft(x)) / n; the factors powers of two, so exact.
    half = complex_data(random, (3, 17))
    assert same_bits(fftdemo.hfft(half), expected(engine, "irfft", numpy.conjugate(half), [32], [1]) * 32)
    assert same_bits(fftdemo.hfft(half, norm="forward"), expected(engine, "irfft", numpy.conjugate(half), [32], [1]))
    reals = random.standard_normal((2, 64))
    assert same_bits(fftdemo.ihfft(reals), numpy.conjugate(expected(engine, "rfft", reals, [64], [1])) / 64)
    assert same_bits(fftdemo.ihfft(reals, norm="ortho"),
                     numpy.conjugate(expected(engine, "rfft", reals, [64], [1], "ortho")))
