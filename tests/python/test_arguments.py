# SPDX-License-Identifier: MIT
"""Bad arguments raise Python's exceptions, as numpy.fft's do, and never crash;
and the input is never written."""
import os

import numpy
import pytest

import fftdemo

A = numpy.ones((4, 8), dtype=numpy.complex128)

BAD = [
    # (the call, the exception, words of its message)
    (lambda: fftdemo.fft(A, n=1 << 31), ValueError, "not 2147483648 (along axis 1)"),
    (lambda: fftdemo.fft(A, n=(1 << 30) + 1, axis=0), ValueError, "not 1073741825 (along axis 0)"),
    (lambda: fftdemo.fft(A, n=0), ValueError, "Invalid number of FFT data points (0)"),
    (lambda: fftdemo.fft(A, n=-4), ValueError, "(-4)"),
    (lambda: fftdemo.irfft(numpy.ones(1)), ValueError, "(0)"),
    (lambda: fftdemo.fft(numpy.zeros((4, 0))), ValueError, "(0)"),
    (lambda: fftdemo.fft(A, n=2.5), TypeError, "integer"),
    (lambda: fftdemo.fft(A, n=float("inf")), TypeError, "integer"),
    # Lengths beyond a C integer are too long all the same, as numpy says.
    (lambda: fftdemo.fft(A, n=1 << 63), ValueError, "not 9223372036854775808 (along axis 1)"),
    (lambda: fftdemo.fft(A, n=1 << 70), ValueError, "not 1180591620717411303424"),
    (lambda: fftdemo.fftn(A, s=(4, -(1 << 64))), ValueError, "(-18446744073709551616)"),
    (lambda: fftdemo.fft(A, axis=1 << 63), IndexError, "cannot fit 'int' into an index-sized integer"),
    (lambda: fftdemo.fft(A, axis=2), numpy.AxisError, "axis 2"),
    (lambda: fftdemo.fft(A, axis=-3), numpy.AxisError, "axis -3"),
    (lambda: fftdemo.fft(numpy.float64(1.0)), numpy.AxisError, "dimension 0"),
    (lambda: fftdemo.fftn(A, axes=(0, 5)), numpy.AxisError, "axis 5"),
    (lambda: fftdemo.fftn(A, s=(4, 4), axes=(0,)), ValueError, "Shape and axes have different lengths"),
    # numpy's exception: the axes of s counted back from the last.
    (lambda: fftdemo.fftn(A, s=(2, 4, 8)), numpy.AxisError, "axis -3 is out of bounds for array of dimension 2"),
    (lambda: fftdemo.fft(A, out=numpy.zeros((4, 4), dtype=complex)), ValueError, "wrong shape"),
    (lambda: fftdemo.fft(A, out=numpy.zeros((4, 8))), TypeError, ""),
    (lambda: fftdemo.fftn(A, axes="ab"), TypeError, ""),
    (lambda: fftdemo.fftn(A, axes=3), TypeError, ""),
    (lambda: fftdemo.rfftn(A.real, axes=()), ValueError, "at least one axis"),
    (lambda: fftdemo.fft(A, norm="orthogonal"), ValueError, "Invalid norm value 'orthogonal'"),
    (lambda: fftdemo.fft(A, norm=1), ValueError, "Invalid norm value 1"),
    (lambda: fftdemo.fft(A, workers=0), ValueError, "workers"),
    (lambda: fftdemo.fft(A, workers=-100000), ValueError, "workers"),
    (lambda: fftdemo.fft(A, workers=-os.cpu_count() - 1), ValueError, "workers"),
    (lambda: fftdemo.fft(A, workers="2"), TypeError, ""),
    (lambda: fftdemo.fft("not numbers"), ValueError, ""),
    (lambda: fftdemo.fft([[1, 2], [3]]), ValueError, ""),
    (lambda: fftdemo.fft(A, 8, -1, None, 1, 5), TypeError, ""),
    (lambda: fftdemo.fft2(numpy.zeros((1, 1), dtype=numpy.complex128), s=(1 << 16, 1 << 15)), ValueError, "2^30"),
]


@pytest.mark.parametrize("call, exception, words", BAD)
def test_bad_arguments_raise_and_name_what_is_wrong(call, exception, words):
    with pytest.raises(exception) as raised:
        call()
    assert words in str(raised.value)


def test_workers_counted_back_to_one_runs_on_one_worker():
    # -1 is every processor, and -os.cpu_count() one, as scipy counts them.
    a = numpy.arange(64, dtype=numpy.complex128).reshape(8, 8)
    assert numpy.array_equal(fftdemo.fft2(a, workers=-os.cpu_count()), fftdemo.fft2(a, workers=1))


def test_a_read_only_input_is_transformed_and_never_written():
    a = numpy.arange(16, dtype=numpy.complex128)
    a.flags.writeable = False
    for function in ("fft", "ifft", "fft2", "fftn"):
        getattr(fftdemo, function)(a.reshape(4, 4))
    reals = numpy.arange(16, dtype=numpy.float64)
    reals.flags.writeable = False
    fftdemo.rfft(reals)
    spectrum = fftdemo.rfft(reals)
    spectrum.flags.writeable = False
    before = spectrum.copy()
    fftdemo.irfft(spectrum)  # taken as it stands: the engine reads it in place of a copy
    assert numpy.array_equal(spectrum, before)
    assert numpy.array_equal(a, numpy.arange(16))


def test_empty_batches_give_empty_results():
    assert fftdemo.fft(numpy.zeros((0, 8))).shape == (0, 8)
    assert fftdemo.rfft(numpy.zeros((3, 0, 8))).shape == (3, 0, 5)
    assert fftdemo.irfft2(numpy.zeros((0, 4, 3)), s=(4, 4)).shape == (0, 4, 4)


def test_no_axes_give_the_input_itself_as_numpy_does():
    a = numpy.ones((2, 2))
    for function in ("fftn", "ifftn", "fft2", "ifft2"):
        assert getattr(fftdemo, function)(a, axes=()) is a
    zero_d = numpy.array(3.0)
    assert fftdemo.fftn(zero_d) is zero_d
    assert numpy.array_equal(fftdemo.fftn([1, 2], axes=()), [1, 2])


def test_s_and_axes_are_any_sequences_of_integers():
    a = numpy.arange(32, dtype=numpy.complex128).reshape(4, 8)
    want = fftdemo.fftn(a, s=(4, 8), axes=(0, 1))
    for s, axes in (([4, 8], [0, 1]), (numpy.array([4, 8]), numpy.array([0, -1])),
                    ((n for n in (4, 8)), (axis for axis in (0, 1))), ((numpy.int8(4), 8), (numpy.int64(0), 1))):
        assert numpy.array_equal(fftdemo.fftn(a, s=s, axes=axes), want)


def test_lengths_as_numpy_takes_them_none_and_whole_floats():
    a = numpy.arange(24, dtype=numpy.complex128).reshape(3, 8)
    assert numpy.array_equal(fftdemo.fft(a, n=8.0), fftdemo.fft(a))
    assert numpy.array_equal(fftdemo.fft(a, n=numpy.float64(5.0)), fftdemo.fft(a, n=5))
    assert numpy.array_equal(fftdemo.fftn(a, s=(None, 4)), fftdemo.fftn(a, s=(3, 4)))
    assert numpy.array_equal(fftdemo.rfftn(a.real, s=(None, 6)), fftdemo.rfftn(a.real, s=(3, 6)))
    # irfft's default along its last axis: 2 (m - 1) reals.
    assert fftdemo.irfftn(a, s=(4, None)).shape == (4, 14)
    assert fftdemo.irfftn(a, s=(None, 5)).shape == (3, 5)


@pytest.mark.parametrize("function, make, out_dtype", [
    ("fft", lambda: numpy.arange(10.0).reshape(2, 5), numpy.complex128),
    ("rfft", lambda: numpy.arange(10.0).reshape(2, 5), numpy.complex128),
    ("irfft", lambda: numpy.arange(10.0).reshape(2, 5) + 1j, numpy.float64),
    ("fft2", lambda: numpy.arange(12.0).reshape(3, 4), numpy.complex128),
    ("ihfft", lambda: numpy.arange(7.0), numpy.complex128),
    ("fft", lambda: numpy.arange(6.0), numpy.complex64),  # cast as numpy casts, "same_kind"
])
def test_out_receives_the_result_and_is_returned(function, make, out_dtype):
    a = make()
    want = getattr(fftdemo, function)(a)
    out = numpy.full(want.shape, 7, dtype=out_dtype)
    got = getattr(fftdemo, function)(a, out=out)
    assert got is out
    assert numpy.array_equal(out, want.astype(out_dtype))
    # A view of a larger array takes the result where it lies.
    bigger = numpy.zeros((2,) + want.shape, dtype=out_dtype)
    getattr(fftdemo, function)(a, out=bigger[1])
    assert numpy.array_equal(bigger[1], want.astype(out_dtype)) and not bigger[0].any()
