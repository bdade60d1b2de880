# SPDX-License-Identifier: MIT
"""fftdemo.scipy_backend through scipy.fft itself: the C interface's bits where
it takes the call, and scipy's own result where it hands the call back."""
import numpy
import pytest

scipy = pytest.importorskip("scipy", reason="the backend's tests need scipy (Debian's python3-scipy)")
import scipy.fft  # noqa: E402

import fftdemo
import fftdemo.scipy_backend
from c_interface import expected, same_bits
from conftest import complex_data


def test_scipy_fft_gives_the_c_interfaces_bits_inside_and_after_set_backend(engine, random):
    x = complex_data(random, (3, 256))
    reals = random.standard_normal((16, 32))
    with scipy.fft.set_backend(fftdemo.scipy_backend):
        assert same_bits(scipy.fft.fft(x), expected(engine, "fft", x, [256], [1]))
        assert same_bits(scipy.fft.ifft(x, 128, 1, "ortho"), expected(engine, "ifft", x, [128], [1], "ortho"))
        assert same_bits(scipy.fft.rfft2(reals, norm="forward"),
                         expected(engine, "rfft", reals, [16, 32], [0, 1], "forward"))
        assert same_bits(scipy.fft.irfftn(x, s=(4, 510 + 2), axes=(0, 1)),
                         expected(engine, "irfft", x, [4, 512], [0, 1]))
        assert same_bits(scipy.fft.hfft(x[0, :33]), fftdemo.hfft(x[0, :33]))
        y = complex_data(random, (4, 256))
        assert same_bits(scipy.fft.fftn(y, workers=4, overwrite_x=True), expected(engine, "fft", y, [4, 256], [0, 1]))
    try:
        scipy.fft.set_global_backend(fftdemo.scipy_backend)
        assert same_bits(scipy.fft.fft(x, axis=0, n=4), expected(engine, "fft", x, [4], [0]))
    finally:
        scipy.fft.set_global_backend("scipy")


def test_every_length_reaches_fftdemo_with_the_c_interfaces_bits(engine, random):
    with scipy.fft.set_backend(fftdemo.scipy_backend, only=True):  # no other backend to fall back to
        for n in (3, 100, 1000, 1009, 44100):
            x = complex_data(random, n)
            assert same_bits(scipy.fft.fft(x), expected(engine, "fft", x, [n], [0]))
            reals = random.standard_normal((2, n))
            assert same_bits(scipy.fft.rfft(reals), expected(engine, "rfft", reals, [n], [1]))
        image = random.standard_normal((48, 64))
        assert same_bits(scipy.fft.rfft2(image, s=(30, 45)), expected(engine, "rfft", image, [30, 45], [0, 1]))


def test_single_precision_reaches_fftdemo_and_stays_single(engine, random):
    # float32 and complex64 as scipy.fft keeps them, with the C interface's
    # single bits, only=True: nothing is handed back.
    with scipy.fft.set_backend(fftdemo.scipy_backend, only=True):
        for n in (64, 1000, 1009):
            x = complex_data(random, (2, n)).astype(numpy.complex64)
            got = scipy.fft.fft(x)
            assert got.dtype == numpy.complex64
            assert same_bits(got, expected(engine, "fft", x, [n], [1], single=True))
            reals = random.standard_normal((2, n)).astype(numpy.float32)
            spectrum = scipy.fft.rfft(reals, norm="ortho")
            assert spectrum.dtype == numpy.complex64
            assert same_bits(spectrum, expected(engine, "rfft", reals, [n], [1], "ortho", single=True))
            back = scipy.fft.irfft(spectrum, n)
            assert back.dtype == numpy.float32
            assert same_bits(back, expected(engine, "irfft", spectrum, [n], [1], single=True))
        image = random.standard_normal((48, 64)).astype(numpy.float32)
        assert same_bits(scipy.fft.rfft2(image), expected(engine, "rfft", image, [48, 64], [0, 1], single=True))


def test_next_fast_len_stays_scipys():
    with scipy.fft.set_backend(fftdemo.scipy_backend):
        assert [scipy.fft.next_fast_len(n) for n in (97, 1000, 1021)] == [98, 1000, 1024]


def test_the_documented_global_form_hands_on_what_fftdemo_lacks(random):
    x = random.standard_normal(64)
    try:
        scipy.fft.set_global_backend(fftdemo.scipy_backend)
        scipy.fft.register_backend("scipy")
        assert numpy.array_equal(scipy.fft.dct(x), scipy.fft.dct(x, workers=1))
        assert scipy.fft.fft(x.astype(numpy.float32)).dtype == numpy.complex64
        with pytest.raises(ValueError, match="unique"):
            scipy.fft.fftn(numpy.ones((4, 4)), axes=(0, 0))
    finally:
        scipy.fft.set_global_backend("scipy")


# Calls that fftdemo hands back to scipy, which gives its own result.
HANDED_BACK = [
    ("fft", lambda r: r.standard_normal(64).astype(numpy.float16), {}),    # half precision, which scipy makes single
    ("rfft", lambda r: complex_data(r, 64), {}),                           # scipy refuses complex input
    ("dct", lambda r: r.standard_normal(64), {}),                          # a transform fftdemo lacks
    ("hfft2", lambda r: complex_data(r, (4, 5)), {}),
    ("fft", lambda r: r.standard_normal(64), {"plan": object()}),         # a plan of scipy's own
    ("fft", lambda r: r.standard_normal(64), {"norm": "sideways"}),       # scipy says what is wrong
    ("fft", lambda r: r.standard_normal(64), {"n": 2.5}),                 # with its own type and text
    ("fft", lambda r: r.standard_normal(64), {"n": 1 << 63}),
    ("fft", lambda r: r.standard_normal(64), {"n": -(1 << 64)}),
    ("fft", lambda r: r.standard_normal(64), {"axis": 1 << 63}),
    ("fft", lambda r: r.standard_normal(64), {"workers": 0}),
    ("fftn", lambda r: r.standard_normal((4, 4)), {"axes": (0, -2)}),      # an axis named twice
    ("rfftn", lambda r: r.standard_normal((4, 4)), {"axes": (1, 1)}),
    ("rfftn", lambda r: r.standard_normal((4, 4)), {"axes": (0, 3)}),
]


@pytest.mark.parametrize("function, make, kwargs", HANDED_BACK)
def test_what_fftdemo_lacks_goes_on_to_scipy(random, function, make, kwargs):
    x = make(random)
    call = getattr(scipy.fft, function)

    def outcome():
        try:
            return call(x, **kwargs)
        except Exception as error:  # the same exception from either, as scipy raises it
            return type(error), str(error)

    theirs = outcome()
    with scipy.fft.set_backend(fftdemo.scipy_backend):
        ours = outcome()
    if isinstance(theirs, tuple):
        assert ours == theirs
    else:
        assert ours.dtype == theirs.dtype and numpy.array_equal(ours, theirs)


def test_workers_is_scipys_count_where_the_call_gives_none(random, monkeypatch):
    seen = []
    real_fft = fftdemo.fft
    monkeypatch.setattr(fftdemo.scipy_backend, "_TRANSFORMS", {
        **fftdemo.scipy_backend._TRANSFORMS,
        "fft": (lambda x, n, axis, norm, workers: seen.append(workers) or real_fft(x, n, axis, norm, workers),
                fftdemo.scipy_backend._ONE_AXIS, False, -1)})
    x = random.standard_normal(64)
    with scipy.fft.set_backend(fftdemo.scipy_backend):
        scipy.fft.fft(x)
        with scipy.fft.set_workers(3):
            scipy.fft.fft(x)
        scipy.fft.fft(x, workers=2)
    assert seen == [1, 3, 2]
