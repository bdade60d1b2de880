# SPDX-License-Identifier: MIT
"""fftdemo-transform --real against numpy: the bins and their hertz of a WAV
file and of text, the windows against scipy's, and the way back through
--real --inverse against numpy.fft.irfft.

ctest runs it with FFTDEMO_TRANSFORM naming the tool; run alone:
    FFTDEMO_TRANSFORM=build/fftdemo-transform /usr/bin/python3 -m unittest tests/tools/test_real_transform.py
"""
import os
import subprocess
import sys
import tempfile
import unittest
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tool_under_test import NO_NUMPY, NO_TOOL, TOOL, numpy  # noqa: E402

# The complex transform's bound on its error, relative to the largest
# magnitude, is of the order of log2 N ulps; the comparisons allow more.
TOLERANCE = 1e-12


def run_tool(arguments, stdin=b""):
    run = subprocess.run([TOOL] + arguments, input=stdin, capture_output=True)
    if run.returncode != 0:
        raise AssertionError(run.stderr.decode())
    return run.stdout.decode()


def parse_csv(text):
    """The comment lines, the header and the rows of one CSV table."""
    lines = text.splitlines()
    comments = [line for line in lines if line.startswith("#")]
    rows = [line for line in lines if line and not line.startswith("#")]
    return comments, rows[0], numpy.array([[float(part) for part in row.split(",")] for row in rows[1:]])


@unittest.skipIf(numpy is None, NO_NUMPY)
@unittest.skipIf(TOOL is None, NO_TOOL)
class RealTransform(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.random = numpy.random.default_rng(26)

    def expect_close(self, actual, expected):
        scale = max(1.0, float(numpy.max(numpy.abs(expected))))
        numpy.testing.assert_allclose(actual, expected, rtol=0, atol=TOLERANCE * scale)

    def test_a_wav_files_bins_and_hertz_are_numpys(self):
        if "audio" not in run_tool(["--version"]):
            self.skipTest("this fftdemo-transform reads no audio (built without libsndfile)")
        for size in (2048, 1000, 1001):
            with self.subTest(size=size):
                self.check_wav(size)

    def check_wav(self, size):
        rate = 11025
        samples = self.random.integers(-32768, 32768, size=(size, 2), dtype=numpy.int16)
        path = os.path.join(self.folder.name, "two_channels.wav")
        with wave.open(path, "wb") as audio:
            audio.setnchannels(2)
            audio.setsampwidth(2)
            audio.setframerate(rate)
            audio.writeframes(samples.tobytes())
        comments, header, table = parse_csv(run_tool(["--real", "--channel", "2", "--format", "csv", path]))
        self.assertEqual(comments, [f"# sample_rate {rate}", f"# real {size}"])
        self.assertEqual(header, "index,re,im,hertz")
        # libsndfile reads 16-bit samples as k / 32768.
        expected = numpy.fft.rfft(samples[:, 1] / 32768.0)
        self.assertEqual(len(table), size // 2 + 1)
        numpy.testing.assert_array_equal(table[:, 0], numpy.arange(size // 2 + 1))
        self.expect_close(table[:, 1] + 1j * table[:, 2], expected)
        numpy.testing.assert_allclose(table[:, 3], numpy.fft.rfftfreq(size, 1 / rate), rtol=1e-15)

    def test_text_of_every_size_gives_numpys_bins(self):
        for size in (1, 2, 4, 8, 64, 1024, 1 << 14, 3, 5, 100, 1000, 1009, 44100):
            signal = self.random.uniform(-10, 10, size)
            text = "".join(f"{value!r}\n" for value in signal).encode()
            _, header, table = parse_csv(run_tool(["--real", "--format", "csv"], text))
            self.assertEqual(header, "index,re,im")
            self.expect_close(table[:, 1] + 1j * table[:, 2], numpy.fft.rfft(signal))

    def test_the_inverse_is_numpys_irfft_and_goes_back_to_the_signal(self):
        for size in (1, 2, 4, 16, 4096, 100, 1000, 3, 1001):
            signal = self.random.uniform(-10, 10, size)
            spectrum = numpy.fft.rfft(signal)
            # numpy's irfft drops the imaginary parts of the first bin, and
            # of the last for an even N; so does the engine.
            spectrum[0] += 0.5j
            if size % 2 == 0:
                spectrum[-1] += 0.25j
            text = "".join(f"{value.real!r} {value.imag!r}\n" for value in spectrum).encode()
            # An odd N is --length; an even one is the default.
            length = ["--length", str(size)] if size % 2 else []
            _, header, table = parse_csv(run_tool(["--real", "--inverse", "--format", "csv"] + length, text))
            self.assertEqual(header, "index,value")
            self.assertEqual(len(table), size)
            expected = numpy.fft.irfft(spectrum, size) if size > 1 else spectrum.real
            self.expect_close(table[:, 1], expected)
            self.expect_close(table[:, 1], signal)

    def test_the_error_against_numpy_is_within_the_complex_transforms_bound(self):
        # The relative RMS error, as the complex transform's tests measure
        # it, within their bound of 2 epsilon log2 N, forward and back.
        epsilon = numpy.finfo(float).eps
        for log2_size in range(1, 21):
            size = 1 << log2_size
            signal = self.random.uniform(-1, 1, size)
            path = os.path.join(self.folder.name, "signal.bin")
            signal.astype("<f8").tofile(path)
            spectrum = numpy.frombuffer(subprocess.run(
                [TOOL, "--real", "--binary", "--format", "binary", path], capture_output=True, check=True).stdout,
                dtype="<c16")
            expected = numpy.fft.rfft(signal)
            bound = 2 * epsilon * log2_size
            error = numpy.linalg.norm(spectrum - expected) / numpy.linalg.norm(expected)
            self.assertLessEqual(error, bound, f"forward, N = {size}")
            spectrum_path = os.path.join(self.folder.name, "spectrum.bin")
            expected.astype("<c16").tofile(spectrum_path)
            back = numpy.frombuffer(subprocess.run(
                [TOOL, "--real", "--inverse", "--binary", "--format", "binary", spectrum_path], capture_output=True,
                check=True).stdout, dtype="<f8")
            expected_back = numpy.fft.irfft(expected, size)
            error = numpy.linalg.norm(back - expected_back) / numpy.linalg.norm(expected_back)
            self.assertLessEqual(error, bound, f"inverse, N = {size}")

    def test_windows_and_frames_are_scipys_stft_frames(self):
        try:
            from scipy.signal import get_window
        except ImportError:
            self.skipTest("scipy is missing (Debian's python3-scipy)")
        for size, hop in ((256, 64), (1000, 250), (255, 100)):
            with self.subTest(size=size):
                self.check_frames(size, hop)

    def check_frames(self, size, hop):
        from scipy.signal import get_window
        signal = self.random.uniform(-1, 1, 3000)
        text = "".join(f"{value!r}\n" for value in signal).encode()
        for name in ("hann", "hamming", "blackman"):
            output = run_tool(["--real", "--window", name, "--frames", str(size), "--hop", str(hop), "--format",
                               "csv"], text)
            tables = output.strip("\n").split("\n\n")
            count = 1 + (len(signal) - size) // hop
            self.assertEqual(len(tables), count)
            self.assertIn(f"# frames {count} hop {hop}", tables[0])
            window = get_window(name, size)  # periodic, as for spectra
            for f, table in enumerate(tables):
                _, _, values = parse_csv(table)
                expected = numpy.fft.rfft(signal[f * hop:f * hop + size] * window)
                self.expect_close(values[:, 1] + 1j * values[:, 2], expected)


if __name__ == "__main__":
    unittest.main()
