# SPDX-License-Identifier: MIT
"""Tests of tools/plot_tables.py: the picture of the real output, the values its
reader takes from the tables, and the one-line refusals of bad input.

Run with Debian's Python, which has python3-matplotlib:
    /usr/bin/python3 -m unittest discover -s tests/tools
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "tools", "plot_tables.py")
EXPECTED = os.path.join(ROOT, "tests", "data", "expected_output.txt")
sys.path.insert(0, os.path.join(ROOT, "tools"))

import plot_tables  # noqa: E402
import tables  # noqa: E402

# The test signal as the program holds it, with two decimals.
SAMPLES = [-28.66, -32.43, -8.42, 40.22, 1.14, -25.05, 12.14, 27.82, 2.40, -19.68, 7.55, 17.22,
           -0.58, -12.50, 0.89, 10.45, -1.16, -7.06, -0.23, 4.59, 1.45, -3.40, 3.03, 3.05,
           3.67, -0.51, -4.35, -1.45, 5.64, -0.96, -4.46, -1.25]


def real_output():
    with open(EXPECTED, "rb") as source:
        return source.read()


def run_tool(arguments, stdin=b""):
    return subprocess.run([sys.executable, TOOL] + arguments, input=stdin, capture_output=True)


def png_size(path):
    """Width and height from a PNG's header, after checking its signature."""
    with open(path, "rb") as picture:
        head = picture.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError("not a PNG")
    return struct.unpack(">II", head[16:24])


class Picture(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def test_the_real_output_gives_a_png_that_decodes_at_its_size(self):
        output = os.path.join(self.folder.name, "fftdemo.png")
        run = run_tool(["-o", output], stdin=real_output())
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stderr, b"")
        self.assertEqual(png_size(output), (900, 1000))
        from PIL import Image
        with Image.open(output) as image:
            image.load()  # decodes every row
            self.assertEqual(image.size, (900, 1000))
        self.assertEqual(os.listdir(self.folder.name), ["fftdemo.png"])

    def test_a_file_argument_and_an_svg_name_give_svg(self):
        output = os.path.join(self.folder.name, "fftdemo.svg")
        run = run_tool([EXPECTED, "-o", output])
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(output, "rb") as picture:
            self.assertIn(b"<svg", picture.read(500))

    def test_help_gives_the_usage(self):
        run = run_tool(["--help"])
        self.assertEqual(run.returncode, 0)
        self.assertTrue(run.stdout.startswith(b"usage: plot_tables.py"))


    def test_usage_errors_name_what_is_wrong(self):
        # A mistyped option is named as such, even with -o missing too.
        cases = [(["--dbb"], b"unrecognized arguments: --dbb"),
                 (["--dbb", "-o", "x.png"], b"unrecognized arguments: --dbb"),
                 ([EXPECTED], b"-o/--output is missing")]
        for arguments, complaint in cases:
            with self.subTest(arguments=arguments):
                run = run_tool(arguments)
                self.assertEqual(run.returncode, 2)
                self.assertIn(complaint, run.stderr.splitlines()[-1])


class Reader(unittest.TestCase):
    def test_the_values_are_the_numbers_of_the_tables(self):
        text = real_output().decode("ascii")
        tables = plot_tables.parse_tables(text)
        self.assertEqual([re_ for re_, _ in tables["signal"]], SAMPLES)
        self.assertEqual([im for _, im in tables["signal"]], [0.0] * 32)
        # Every row's numbers as the text spells them, table after table.
        lines = text.split("\r\n")
        for index, name in enumerate(plot_tables.TABLES):
            rows = lines[34 * index + 1:34 * index + 33]
            expected = [(float(row.split()[1]), float(row.split()[2])) for row in rows]
            self.assertEqual(tables[name], expected, name)
        self.assertEqual(tables["polar"][0], (10.89, 3.14159265))
        self.assertEqual(tables["spectrum"][8], (-22.25, 202.24))

    def test_line_feeds_alone_are_read_as_well(self):
        text = real_output().decode("ascii")
        self.assertEqual(plot_tables.parse_tables(text.replace("\r\n", "\n")),
                         plot_tables.parse_tables(text))


def lines_of_real_output():
    return real_output().split(b"\r\n")[:-1]


def joined(lines):
    return b"".join(line + b"\r\n" for line in lines)


def with_line(number, new):
    lines = lines_of_real_output()
    lines[number - 1] = new
    return joined(lines)


class BadInput(unittest.TestCase):
    """Each bad input: status 1, one line on stderr naming the line, nothing written."""

    CASES = [
        ("truncated table", joined(lines_of_real_output()[:20]),
         b"line 21: '': expected row 19 of the signal table, not the end of the input"),
        ("wrong header", with_line(35, b"  no.   magnitude\tphase"),
         b"line 35: '  no.   magnitude\\tphase': expected the header"),
        ("row with a missing column", with_line(3, b" 1    -32.43000000"),
         b"line 3: ' 1    -32.43000000': expected row 1 of the signal table"),
        ("non-number", with_line(4, b" 2     -8.42000000     0.0000000x"),
         b"line 4: ' 2     -8.42000000     0.0000000x': expected row 2 of the signal table"),
        ("33 rows", joined(lines_of_real_output()[:33] + [b"32      1.00000000     0.00000000"] +
                           lines_of_real_output()[33:]),
         b"line 69: '': expected row 32 of the spectrum table: the number 32 in two columns and two fixed-point "
         b"values with eight decimals"),
        ("empty input", b"", b"line 1: '': expected the header of the signal table, not the end"),
        ("a sample rate whose reciprocal is not finite", b"# sample_rate 1e-310\n" + real_output(),
         b"line 1: '# sample_rate 1e-310': expected '# sample_rate R', a rate in hertz above 0 whose reciprocal is finite"),
        ("three tables of no rows", b"  no.   real\timaginary\r\n\r\n" * 3,
         b"line 2: '': expected row 0 of the signal table"),
        ("a fourth table", real_output() + joined(lines_of_real_output()[:34]),
         b"line 103: '  no.   real\\timaginary': expected the end of the input after three tables"),
        ("a byte that is not ASCII", with_line(2, b" 0    -28.66000000     0.0000000\xff"),
         b"line 2: a byte that is not ASCII"),
        ("digits that are not ASCII", with_line(3, " \u0661    -32.43000000     0.00000000".encode()),
         b"line 3: a byte that is not ASCII"),
        ("a field narrower than fourteen columns", with_line(3, b" 1   -32.43000000     0.00000000"),
         b"line 3: ' 1   -32.43000000     0.00000000': expected row 1 of the signal table"),
        ("a second field narrower than fourteen", with_line(3, b" 1    -32.43000000    0.00000000"),
         b"line 3: ' 1    -32.43000000    0.00000000': expected row 1 of the signal table"),
        ("rows out of order", joined(lines_of_real_output()[:2] + lines_of_real_output()[3:4] +
                                     lines_of_real_output()[2:3] + lines_of_real_output()[4:]),
         b"line 3: ' 2     -8.42000000     0.00000000': expected row 1 of the signal table"),
        ("a row twice", with_line(4, lines_of_real_output()[2]),
         b"line 4: ' 1    -32.43000000     0.00000000': expected row 2 of the signal table"),
        ("a value too large for a double", with_line(3, b" 1  " + b"9" * 400 + b".00000000     0.00000000"),
         b"line 3: ' 1  99999"),
        ("CR LF without the last LF", real_output()[:-1],
         b"line 102: '\\r': expected the blank line that ends the polar table, ending in a line end"),
        ("LF without the last LF", real_output().replace(b"\r\n", b"\n")[:-1],
         b"line 102: '': expected the blank line that ends the polar table, not the end of the input"),
    ]

    def test_each_is_refused_in_one_line_and_leaves_the_output_as_it_was(self):
        for name, data, message in self.CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                output = os.path.join(folder, "old.png")
                with open(output, "wb") as old:
                    old.write(b"an earlier picture")
                run = run_tool(["-o", output], stdin=data)
                self.assertEqual(run.returncode, 1)
                self.assertEqual(run.stdout, b"")
                self.assertEqual(run.stderr.count(b"\n"), 1, run.stderr)
                self.assertTrue(run.stderr.startswith(b"plot_tables.py: " + message), run.stderr)
                self.assertNotIn(b"Traceback", run.stderr)
                with open(output, "rb") as old:
                    self.assertEqual(old.read(), b"an earlier picture")
                self.assertEqual(os.listdir(folder), ["old.png"])

    def test_a_line_of_ten_megabytes_is_echoed_cut_short(self):
        run = run_tool(["-o", "picture.png"], stdin=with_line(3, b"7" * 10_000_000))
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stderr.count(b"\n"), 1)
        self.assertLess(len(run.stderr), 300, run.stderr[:300])
        self.assertIn(b"(10000000 characters)", run.stderr)

    def test_a_value_too_large_for_a_double_names_what_was_expected(self):
        run = run_tool(["-o", "picture.png"],
                       stdin=with_line(3, b" 1  " + b"9" * 400 + b".00000000     0.00000000"))
        self.assertEqual(run.returncode, 1)
        self.assertIn(b"values that fit a double", run.stderr)

    def test_closed_standard_input_is_one_line(self):
        with tempfile.TemporaryDirectory() as folder:
            output = os.path.join(folder, "picture.png")
            run = subprocess.run([sys.executable, TOOL, "-o", output], capture_output=False,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 preexec_fn=lambda: os.close(0))
            self.assertEqual(run.returncode, 1, run.stderr)
            self.assertEqual(run.stderr, b"plot_tables.py: standard input is closed: name fftdemo's "
                                         b"output as a file, or pipe it in\n")
            self.assertEqual(os.listdir(folder), [])

    def test_a_missing_file_is_one_line(self):
        with tempfile.TemporaryDirectory() as folder:
            output = os.path.join(folder, "picture.png")
            run = run_tool([os.path.join(folder, "absent.txt"), "-o", output])
            self.assertEqual(run.returncode, 1)
            self.assertEqual(run.stderr.count(b"\n"), 1)
            self.assertIn(b"absent.txt: cannot read it", run.stderr)
            self.assertFalse(os.path.exists(output))


def fixed_table(values):
    """A table as fftdemo writes it, with the row number in full."""
    rows = "".join(f"{k:2d}  {re_:14.8f} {im:14.8f}\r\n" for k, (re_, im) in enumerate(values))
    return "  no.   real\timaginary\r\n" + rows + "\r\n"


def csv_table(values):
    return "index,re,im\n" + "".join(f"{k},{re_!r},{im!r}\n" for k, (re_, im) in enumerate(values))


def three_tables(size, form, sample_rate=None):
    """A chirp's three tables of `size` points in `form` ("fixed" or "csv"),
    from numpy's transform: any numbers do for the picture."""
    import numpy
    t = numpy.arange(size) / size
    signal = numpy.cos(2 * numpy.pi * (4 + size / 8 * t) * t)
    spectrum = numpy.fft.fft(signal)
    tables = [list(zip(signal, numpy.zeros(size))), list(zip(spectrum.real, spectrum.imag)),
              list(zip(numpy.abs(spectrum), numpy.angle(spectrum)))]
    tables = [[(float(a), float(b)) for a, b in table] for table in tables]
    if form == "fixed":
        text = "".join(fixed_table(table) for table in tables)
        first = f"# sample_rate {sample_rate}\r\n" if sample_rate else ""
    else:
        text = "\n".join(csv_table(table) for table in tables)
        first = f"# sample_rate {sample_rate}\n" if sample_rate else ""
    return tables, (first + text).encode("ascii")


class AnyLength(unittest.TestCase):
    """Every length, in both forms, with and without a sample rate."""

    def test_the_tables_read_back_in_both_forms_with_their_sample_rate(self):
        for form in ("fixed", "csv"):
            with self.subTest(form):
                tables, data = three_tables(256, form, sample_rate=8000)
                read = plot_tables.parse_tables(data.decode("ascii"))
                self.assertEqual(read.sample_rate, 8000)
                if form == "csv":  # the CSV form keeps every digit
                    self.assertEqual([read[name] for name in plot_tables.TABLES], tables)
                else:  # eight decimals
                    for name, table in zip(plot_tables.TABLES, tables):
                        self.assertEqual(len(read[name]), 256)
                        for (re_, im), (want_re, want_im) in zip(read[name], table):
                            self.assertAlmostEqual(re_, want_re, places=7)
                            self.assertAlmostEqual(im, want_im, places=7)

    def test_pictures_at_powers_of_two_and_other_lengths(self):
        cases = [(32, "fixed", None, []), (32, "csv", 44100, ["--db"]), (1024, "fixed", None, ["--db"]),
                 (1024, "csv", None, ["--sample-rate", "48000"]), (65536, "csv", 44100, []),
                 (65536, "fixed", None, ["--sample-rate", "1000", "--db"]), (24, "fixed", None, []),
                 (1000, "csv", 44100, ["--db"]), (1009, "fixed", None, [])]
        for size, form, rate, options in cases:
            with self.subTest(size=size, form=form, rate=rate, options=options), \
                    tempfile.TemporaryDirectory() as folder:
                _, data = three_tables(size, form, sample_rate=rate)
                output = os.path.join(folder, "picture.png")
                run = run_tool(["-o", output] + options, stdin=data)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stderr, b"")
                self.assertEqual(png_size(output), (900, 1000))

    def test_lengths_that_differ_are_refused(self):
        _, data = three_tables(32, "csv")
        lines = data.split(b"\n")
        # The spectrum loses its last row.
        shorter = b"\n".join(lines[:34 + 32] + lines[34 + 33:])
        cases = [
            ("a spectrum shorter than the signal", shorter,
             b"line 67: '': expected row 31 of the spectrum table: the index 31 and two numbers"),
            ("a sample rate of zero", b"# sample_rate 0\n" + data,
             b"line 1: '# sample_rate 0': expected '# sample_rate R', a rate in hertz above 0"),
            ("a CSV value that is not finite", data.replace(b"\n3,", b"\n3,inf,0\nX", 1),
             b"line 5: '3,inf,0': expected row 3 of the signal table"),
        ]
        for name, data_, message in cases:
            with self.subTest(name):
                run = run_tool(["-o", "unused.png"], stdin=data_)
                self.assertEqual(run.returncode, 1)
                self.assertEqual(run.stderr.count(b"\n"), 1, run.stderr)
                self.assertTrue(run.stderr.startswith(b"plot_tables.py: " + message), run.stderr)

    @unittest.skipUnless(os.environ.get("FFTDEMO_TRANSFORM") and
                         (os.name == "nt" or not os.environ["FFTDEMO_TRANSFORM"].endswith(".exe")),
                         "FFTDEMO_TRANSFORM names no fftdemo-transform that runs here")
    def test_each_of_fftdemo_transforms_outputs_draws_the_tables_it_holds(self):
        # A spectrum alone, padded, in both forms; the polar form alone; all three.
        samples = "".join(f"{math.sin(k / 3):.17g}\n" for k in range(1000)).encode()
        for arguments, tables in ((["--pad", "--format", "csv"], ["spectrum"]),
                                  (["--pad", "--format", "table"], ["spectrum"]),
                                  (["--pad", "--polar", "--format", "csv"], ["polar"]),
                                  (["--pad", "--all", "--format", "csv"], ["polar", "signal", "spectrum"])):
            with self.subTest(arguments), tempfile.TemporaryDirectory() as folder:
                tool = subprocess.run([os.environ["FFTDEMO_TRANSFORM"], "--sample-rate", "8000"] + arguments,
                                      input=samples, capture_output=True)
                self.assertEqual(tool.returncode, 0, tool.stderr)
                read = plot_tables.parse_tables(tool.stdout.decode("ascii"))
                self.assertEqual(sorted(read), tables)
                self.assertEqual(read.sample_rate, 8000)
                output = os.path.join(folder, "picture.png")
                run = run_tool(["-o", output], stdin=tool.stdout)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(png_size(output), (900, 1000 if "signal" in tables else 680))

    @unittest.skipUnless(os.environ.get("FFTDEMO_TRANSFORM") and
                         (os.name == "nt" or not os.environ["FFTDEMO_TRANSFORM"].endswith(".exe")),
                         "FFTDEMO_TRANSFORM names no fftdemo-transform that runs here")
    def test_the_output_of_fftdemo_transform_draws(self):
        samples = "".join(f"{math.sin(k / 3):.17g}\n" for k in range(2048)).encode()
        for form in ("table", "csv"):
            with self.subTest(form), tempfile.TemporaryDirectory() as folder:
                tool = subprocess.run([os.environ["FFTDEMO_TRANSFORM"], "--all", "--format", form,
                                       "--sample-rate", "22050"], input=samples, capture_output=True)
                self.assertEqual(tool.returncode, 0, tool.stderr)
                read = plot_tables.parse_tables(tool.stdout.decode("ascii"))
                self.assertEqual(read.sample_rate, 22050)
                self.assertEqual(len(read["polar"]), 2048)
                output = os.path.join(folder, "picture.png")
                run = run_tool(["-o", output, "--db"], stdin=tool.stdout)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(png_size(output), (900, 1000))


TRANSFORM_RUNS_HERE = bool(os.environ.get("FFTDEMO_TRANSFORM") and
                           (os.name == "nt" or not os.environ["FFTDEMO_TRANSFORM"].endswith(".exe")))


def chirp(count, rate):
    """A sweep from rate / 64 to rate / 4, one sample a line."""
    phase = [2 * math.pi * (rate / 64 * t + (rate / 4 - rate / 64) * t * t / 2)
             for t in (k / rate / (count / rate) for k in range(count))]
    return "".join(f"{math.sin(p * count / rate):.17g}\n" for p in phase).encode()


@unittest.skipUnless(TRANSFORM_RUNS_HERE, "FFTDEMO_TRANSFORM names no fftdemo-transform that runs here")
class OneSidedAndFrames(unittest.TestCase):
    """fftdemo-transform --real and --frames drawn: a one-sided spectrum, a
    spectrogram, and their tables read back."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def transform(self, arguments, samples):
        tool = subprocess.run([os.environ["FFTDEMO_TRANSFORM"]] + arguments, input=samples, capture_output=True)
        self.assertEqual(tool.returncode, 0, tool.stderr)
        return tool.stdout

    def draw(self, output_of_the_tool, arguments=()):
        picture = os.path.join(self.folder.name, "picture.png")
        run = run_tool(["-o", picture] + list(arguments), stdin=output_of_the_tool)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stderr, b"")
        return png_size(picture)

    def test_a_one_sided_spectrum_draws_in_either_form_with_or_without_its_signal(self):
        samples = chirp(4096, 8000)
        for arguments, height in ((["--format", "csv"], 680), (["--format", "table"], 680),
                                  (["--polar", "--format", "csv"], 680), (["--all", "--format", "table"], 1000),
                                  (["--all", "--format", "csv", "--sample-rate", "8000"], 1000)):
            with self.subTest(arguments):
                self.assertEqual(self.draw(self.transform(["--real"] + arguments, samples), ["--db"]), (900, height))

    def test_the_tables_read_back_as_the_tool_wrote_them(self):
        out = self.transform(["--real", "--frames", "8", "--hop", "4", "--sample-rate", "100", "--format", "csv"],
                             b"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n")
        read = tables.read(out.decode("ascii"))
        description = read.description
        self.assertEqual((description.sample_rate, description.real_size, description.frames, description.hop),
                         (100, 8, 2, 4))
        self.assertEqual([table.kind for table in read.tables], ["complex", "complex"])
        self.assertEqual(read.tables[1].rows[0], (68.0, 0.0))  # 5 + 6 + ... + 12
        self.assertEqual(len(read.tables[0].rows), 5)

    def test_a_spectrogram_draws_on_either_frequency_axis_and_in_a_range(self):
        out = self.transform(["--real", "--window", "hann", "--frames", "256", "--hop", "64", "--sample-rate",
                              "8000", "--format", "csv"], chirp(8192, 8000))
        for arguments in ([], ["--log-frequency"], ["--log-frequency", "--range", "100:2000"]):
            with self.subTest(arguments):
                self.assertEqual(self.draw(out, arguments), (900, 600))

    def test_more_frames_and_bins_than_pixels_are_pooled_to_their_peaks(self):
        image = [[0.0] * 4000 for _ in range(3)]
        image[1][3999] = 5.0
        import numpy
        pooled, steps = plot_tables.spectra.pooled(numpy.array(image))
        self.assertEqual(steps, [1, 4])
        self.assertEqual(pooled.shape, (3, 1000))
        self.assertEqual(pooled[1][999], 5.0)
        # Frames of complex samples, 2^16 frames of 4: every one of them in
        # the picture's cells.
        out = self.transform(["--frames", "4", "--format", "csv"], b"1\n" * (1 << 16))
        self.assertEqual(self.draw(out), (900, 600))

    def test_the_spectrum_of_an_image_draws_centred_from_either_form(self):
        rows = "".join(" ".join(str(math.cos(2 * math.pi * (3 * r + 5 * c) / 32)) for c in range(32)) + "\n"
                       for r in range(16)).encode()
        for arguments in (["--format", "csv"], ["--real", "--format", "csv"], ["--real", "--format", "table"]):
            with self.subTest(arguments):
                out = self.transform(["--shape", "16,32"] + arguments, rows)
                self.assertEqual(self.draw(out), (900, 600))
        # The real form's other half is the mirror: the full spectrum is numpy's.
        import numpy
        full = self.transform(["--shape", "16,32", "--format", "csv"], rows).decode("ascii")
        half = self.transform(["--shape", "16,32", "--real", "--format", "csv"], rows).decode("ascii")
        spectrum = tables.read(half).array
        expected = numpy.fft.rfft2(numpy.loadtxt(rows.decode().splitlines()))
        numpy.testing.assert_allclose(spectrum, expected, atol=1e-9)
        self.assertEqual(tables.read(full).description.shape, (16, 32))

    def test_tables_that_differ_from_their_description_are_refused_in_one_line(self):
        out = self.transform(["--real", "--frames", "8", "--format", "csv"], b"1\n" * 16).decode("ascii")
        cases = [(out.replace("# frames 2", "# frames 3"), b"the tables: expected 3 tables, one a frame, not 2"),
                 (out.replace("# real 8", "# real 16"), b"the tables: expected frames of 9 rows each"),
                 (out.replace("4,0,0\n", "4,0\n", 1), b"line 8: '4,0': expected row 4 of table 1"),
                 (out.replace("# real 8", "# real eight"), b"line 1: '# real eight': expected '# sample_rate R'"),
                 ("# shape 2,2\n1,0,2,0\n3,0\n", b"line 3: '3,0': expected row 1: 2 values as re and im"),
                 ("# shape 2,2\n1,0,2,0\n", b"the tables: expected 2 rows, not 1"),
                 ("# shape 2,2,2\n", b"the tables: expected the spectrum of a 2-D array, not of 2x2x2")]
        for text, message in cases:
            with self.subTest(message):
                picture = os.path.join(self.folder.name, "refused.png")
                run = run_tool(["-o", picture], stdin=text.encode())
                self.assertEqual(run.returncode, 1)
                self.assertTrue(run.stderr.startswith(b"plot_tables.py: " + message), run.stderr)
                self.assertEqual(run.stderr.count(b"\n"), 1)
                self.assertFalse(os.path.exists(picture))


if __name__ == "__main__":
    unittest.main()
