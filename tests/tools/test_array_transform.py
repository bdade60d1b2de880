# SPDX-License-Identifier: MIT
"""fftdemo-transform --shape against numpy: fftn and rfftn of 2-D and 3-D
arrays, and the way back, within the complex transform's bound.

ctest runs it with FFTDEMO_TRANSFORM naming the tool; run alone:
    FFTDEMO_TRANSFORM=build/fftdemo-transform /usr/bin/python3 -m unittest tests/tools/test_array_transform.py
"""
import math
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tool_under_test import NO_NUMPY, NO_TOOL, TOOL, numpy  # noqa: E402

SHAPES = [(1, 64), (64, 1), (2, 2), (4, 1024), (64, 64), (8, 8, 8), (2, 512, 2), (128, 256),
          (480, 640), (7, 11, 13), (3, 5), (10, 1009), (5, 1, 9)]


@unittest.skipIf(numpy is None, NO_NUMPY)
@unittest.skipIf(TOOL is None, NO_TOOL)
class ArrayTransform(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.random = numpy.random.default_rng(27)

    def tool(self, arguments, data):
        path = os.path.join(self.folder.name, "in.bin")
        data.tofile(path)
        run = subprocess.run([TOOL, "--binary", "--format", "binary", "--threads", "3"] + arguments + [path],
                             capture_output=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run.stdout

    def assert_close(self, actual, expected, size):
        bound = 2 * numpy.finfo(float).eps * max(1, math.log2(size))
        error = numpy.linalg.norm(actual - expected) / numpy.linalg.norm(expected)
        self.assertLessEqual(error, bound)

    def test_complex_arrays_are_numpys_fftn_and_ifftn(self):
        for shape in SHAPES:
            with self.subTest(shape=shape):
                shape_text = ",".join(map(str, shape))
                data = self.random.uniform(-1, 1, shape) + 1j * self.random.uniform(-1, 1, shape)
                out = numpy.frombuffer(self.tool(["--shape", shape_text], data.astype("<c16")), dtype="<c16")
                self.assert_close(out.reshape(shape), numpy.fft.fftn(data), data.size)
                back = numpy.frombuffer(self.tool(["--shape", shape_text, "--inverse"], out.copy()), dtype="<c16")
                self.assert_close(back.reshape(shape), data, data.size)

    def test_real_arrays_are_numpys_rfftn_and_irfftn(self):
        for shape in SHAPES:
            with self.subTest(shape=shape):
                shape_text = ",".join(map(str, shape))
                data = self.random.uniform(-1, 1, shape)
                half = shape[:-1] + (shape[-1] // 2 + 1,)
                out = numpy.frombuffer(self.tool(["--real", "--shape", shape_text], data.astype("<f8")),
                                       dtype="<c16").reshape(half)
                self.assert_close(out, numpy.fft.rfftn(data), data.size)
                back = numpy.frombuffer(self.tool(["--real", "--inverse", "--shape", shape_text], out.copy()),
                                        dtype="<f8").reshape(shape)
                self.assert_close(back, numpy.fft.irfftn(out, shape), data.size)
                self.assert_close(back, data, data.size)

    def test_a_text_image_of_480_by_640_gives_numpys_rfft2(self):
        image = self.random.integers(0, 256, (480, 640)).astype(float)
        text = "".join(" ".join(f"{value:g}" for value in row) + "\n" for row in image).encode()
        run = subprocess.run([TOOL, "--real", "--shape", "480,640", "--format", "binary"], input=text,
                             capture_output=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        out = numpy.frombuffer(run.stdout, dtype="<c16").reshape(480, 321)
        self.assert_close(out, numpy.fft.rfft2(image), image.size)


if __name__ == "__main__":
    unittest.main()
