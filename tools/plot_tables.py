#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draws fftdemo's tables: the signal, its magnitude spectrum and its phase.

Also draws what fftdemo-transform --real and --frames write, which their
first lines describe ("# real N", "# frames F hop H"): a one-sided spectrum
against hertz (with --db in decibels) with its phase, frames as a
spectrogram, time against frequency with the magnitude in decibels as
colour, on a logarithmic frequency axis with --log-frequency, and only the
frequencies of --range LOW:HIGH; and the spectrum of an image from --shape
("# shape R,C") as an image of its magnitude in decibels, the zero
frequency in the middle.

Reads the output of fftdemo or of fftdemo-transform, from a file or from
standard input: the three tables of fftdemo and of fftdemo-transform --all,
or the one table of fftdemo-transform alone (a spectrum, or with --polar
the polar form), of a power-of-two length, each in fftdemo's form (a header
line, rows of a row number and two fixed-point values, and a blank line) or
in fftdemo-transform's CSV form (a header line index,re,im, or
index,magnitude,phase for the polar form, rows of an index and two numbers,
a blank line between tables), with CR LF or LF line ends. One table in
fftdemo's form is taken as a spectrum. A first line "# sample_rate R", which
fftdemo-transform writes for audio, or --sample-rate, makes the axes seconds
and hertz. Anything else is refused with one line on standard error that
names the line, and nothing is written. Up to 64 points each value is a
stem; above, the values are a line. The picture is PNG, or SVG when the
output name ends in .svg, about 900 pixels wide.

Example: ./build/fftdemo | tools/plot_tables.py -o fftdemo.png
"""
import argparse
import gc
import math
import os
import re
import sys
import tempfile

import spectra

HEADER = "  no.   real\timaginary"
CSV_HEADER = "index,re,im"
CSV_POLAR_HEADER = "index,magnitude,phase"
TABLES = ("signal", "spectrum", "polar")
# A row as "%2.2d  %14.8f %14.8f" writes it: the number right-aligned in two
# columns (fftdemo-transform's as wide as its largest row number, in full),
# two blanks, then two fixed-point values with eight decimals, right-aligned
# in fields of fourteen columns that a longer value widens.
ROW = re.compile(r"^( *\d+)  ( *-?\d+\.\d{8}) ( *-?\d+\.\d{8})$")
CSV_ROW = re.compile(r"^(\d+),([^,]+),([^,]+)$")
SAMPLE_RATE = re.compile(r"^# sample_rate (\S+)$")
FIELD_WIDTH = 14
WIDTH_PX, HEIGHT_PX, DPI = 900, 1000, 100
# Without the signal: the magnitude and the phase alone.
TWO_PANELS_HEIGHT_PX = 680
# A spectrogram: one panel.
SPECTROGRAM_HEIGHT_PX = 600
# Up to this many points a value is a stem; above, the values are a line.
STEMS_MAX = 64
# Above this many points the line goes through the least and the greatest
# value of each of this many buckets, about two a pixel across.
BUCKETS = 2048


# How much of a refused line the message shows.
ECHO_LIMIT = 60


class TableError(Exception):
    """The input is not the three tables; says where and what was expected."""

    def __init__(self, number, line, expected):
        shown = repr(line) if len(line) <= ECHO_LIMIT else \
            f"{line[:ECHO_LIMIT]!r}... ({len(line)} characters)"
        super().__init__(f"line {number}: {shown}: expected {expected}")


class Tables(dict):
    """The tables as lists of (re, im) pairs, by name (all three, or the
    spectrum or the polar form alone), and the sample rate that the input's
    first line gives, or None."""
    sample_rate = None


def usable_rate(rate):
    """Whether a sample rate gives finite axes: above 0, its reciprocal
    finite."""
    return rate is not None and rate > 0 and math.isfinite(1 / rate)


def csv_headers(index):
    """The CSV headers that table number `index` of three may have."""
    return (CSV_HEADER, CSV_POLAR_HEADER) if index == 2 else (CSV_HEADER,)


def is_power_of_two(n):
    return n > 0 and n & (n - 1) == 0


def finite(text):
    """The number that `text` spells, where a double holds it; else None."""
    try:
        value = float(text)
    except ValueError:
        return None
    return value if math.isfinite(value) else None


class Lines:
    """The input's lines, taken one at a time, each without its line end."""

    def __init__(self, text):
        self.lines = text.split("\n")
        # Every line ends in LF or CR LF, the last one too.
        self.terminated = self.lines[-1] == ""
        if self.terminated:
            self.lines.pop()
        self.number = 0

    def take(self, expected):
        self.number += 1
        if self.number > len(self.lines):
            raise TableError(self.number, "", f"{expected}, not the end of the input")
        line = self.lines[self.number - 1]
        if self.number == len(self.lines) and not self.terminated:
            raise TableError(self.number, line, f"{expected}, ending in a line end (LF or CR LF)")
        return line[:-1] if line.endswith("\r") else line

    def peek(self):
        """The next line, or None at the end of the input."""
        if self.number >= len(self.lines):
            return None
        line = self.lines[self.number]
        return line[:-1] if line.endswith("\r") else line

    def refuse(self, line, expected):
        raise TableError(self.number, line, expected)


def ending(name, size):
    return f"the blank line that ends the {name} table, which has {size} rows"


def read_rows(lines, name, size, row_value, ends_at_end=False):
    """The rows of one table. The first table (size None) sets the size: its
    rows up to its blank line, a power of two of them; the others have as
    many. `row_value(line, row)` gives a row's value, or what was expected
    of it where the line is not a row."""
    values = []
    texts = []
    while size is None or len(values) < size:
        row = len(values)
        if size is None and lines.peek() == "":
            break
        line = lines.take(f"row {row} of the {name} table")
        value = row_value(line, row)
        if isinstance(value, str):
            lines.refuse(line, f"row {row} of the {name} table: {value}")
        values.append(value)
        texts.append(line)
    if size is None and not is_power_of_two(len(values)):
        # The rows beyond the largest power of two below their count.
        kept = 1 << (len(values).bit_length() - 1) if values else 0
        if kept == 0:
            lines.take("")
            lines.refuse("", f"row 0 of the {name} table")
        lines.number -= len(values) - kept - 1
        lines.refuse(texts[kept], ending(name, kept) + " (a table has a power of two of rows)")
    if ends_at_end and lines.peek() is None:
        return values
    line = lines.take(f"the blank line that ends the {name} table")
    if line != "":
        lines.refuse(line, ending(name, len(values)))
    return values


def fixed_row(line, row):
    """A row of fftdemo's table, or what was expected of it."""
    match = ROW.match(line)
    if (not match or int(match.group(1)) != row or len(match.group(1)) < 2 or len(match.group(2)) < FIELD_WIDTH
            or len(match.group(3)) < FIELD_WIDTH):
        return f"the number {row} in two columns and two fixed-point values with eight decimals"
    value = (float(match.group(2)), float(match.group(3)))
    if not all(math.isfinite(part) for part in value):
        return "values that fit a double"
    return value


def csv_row(line, row):
    """A row of fftdemo-transform's CSV, or what was expected of it."""
    match = CSV_ROW.match(line)
    value = (finite(match.group(2)), finite(match.group(3))) if match else (None, None)
    if not match or int(match.group(1)) != row or None in value:
        return f"the index {row} and two numbers that fit a double, separated by commas"
    return value


ROWS_OF_A_BLOCK = re.compile(r"^( *\d+)  ( *-?\d+\.\d{8}) ( *-?\d+\.\d{8})$", re.M)


def parse_tables(text):
    """The three tables of `text`, as Tables: read at once where they are
    well formed, and line by line, to name the first fault, where not."""
    # Millions of rows make millions of small objects, none of them in a
    # cycle: the cycle collector would spend most of the time looking.
    collecting = gc.isenabled()
    gc.disable()
    try:
        tables = read_at_once(text)
        return tables if tables is not None else read_line_by_line(text)
    finally:
        if collecting:
            gc.enable()


def read_at_once(text):
    """The tables of a well-formed input, read a table at a time with the
    regular expression and the conversions in bulk; None where anything
    is amiss, which read_line_by_line then names."""
    if not text.endswith("\n"):
        return None
    lines = text.replace("\r\n", "\n")[:-1].split("\n")
    tables = Tables()
    if lines and lines[0].startswith("#"):
        match = SAMPLE_RATE.match(lines[0])
        rate = finite(match.group(1)) if match else None
        if not usable_rate(rate):
            return None
        tables.sample_rate = rate
        lines = lines[1:]
    csv = bool(lines) and lines[0] in (CSV_HEADER, CSV_POLAR_HEADER)
    blocks = []
    start = 0
    while start < len(lines) and len(blocks) < len(TABLES):
        try:
            end = lines.index("", start)
        except ValueError:
            end = len(lines)
        blocks.append(lines[start:end])
        start = end + 1
    # A table of fftdemo's ends in its blank line; CSV tables are separated
    # by one, the last perhaps followed by one.
    if len(blocks) not in (1, len(TABLES)) or start not in ((len(lines), len(lines) + 1) if csv else (len(lines),)):
        return None
    size = len(blocks[0]) - 1
    if not is_power_of_two(size):
        return None
    if len(blocks) == 1:
        names = ("polar",) if blocks[0][0] == CSV_POLAR_HEADER else ("spectrum",)
        headers = [(CSV_HEADER, CSV_POLAR_HEADER) if csv else (HEADER,)]
    else:
        names = TABLES
        headers = [csv_headers(index) if csv else (HEADER,) for index in range(len(TABLES))]
    for name, block, allowed in zip(names, blocks, headers):
        if len(block) != size + 1 or block[0] not in allowed:
            return None
        values = read_csv_block(block[1:]) if csv else read_fixed_block(block[1:])
        if values is None:
            return None
        tables[name] = values
    return tables


def read_fixed_block(rows):
    matches = ROWS_OF_A_BLOCK.findall("\n".join(rows))
    if len(matches) != len(rows):
        return None
    if [number.lstrip() for number, _, _ in matches] != [str(k) for k in range(len(rows))]:
        return None
    if min(len(number) for number, _, _ in matches) < 2:
        return None
    if min(min(len(re_), len(im)) for _, re_, im in matches) < FIELD_WIDTH:
        return None
    values = [(float(re_), float(im)) for _, re_, im in matches]
    return values if all(math.isfinite(re_) and math.isfinite(im) for re_, im in values) else None


def read_csv_block(rows):
    parts = [row.split(",") for row in rows]
    if any(len(part) != 3 for part in parts):
        return None
    if [part[0] for part in parts] != [str(k) for k in range(len(rows))]:
        return None
    try:
        values = [(float(re_), float(im)) for _, re_, im in parts]
    except ValueError:
        return None
    return values if all(math.isfinite(re_) and math.isfinite(im) for re_, im in values) else None


def read_line_by_line(text):
    """The three tables of `text`, line by line, as Tables."""
    lines = Lines(text)
    tables = Tables()
    first = lines.peek()
    if first is not None and first.startswith("#"):
        line = lines.take("a sample rate")
        match = SAMPLE_RATE.match(line)
        rate = finite(match.group(1)) if match else None
        if not usable_rate(rate):
            lines.refuse(line, "'# sample_rate R', a rate in hertz above 0 whose reciprocal is finite")
        tables.sample_rate = rate
    csv = lines.peek() in (CSV_HEADER, CSV_POLAR_HEADER)
    size = None
    for index, name in enumerate(TABLES):
        # One table alone, then the end of the input: a spectrum, or a polar form.
        if index == 1 and lines.peek() is None:
            first = tables.pop("signal")
            tables["polar" if polar_alone else "spectrum"] = first
            return tables
        allowed = csv_headers(index) if csv else (HEADER,)
        if csv and index == 0:
            allowed = (CSV_HEADER, CSV_POLAR_HEADER)
        line = lines.take("the header of the " + name + " table")
        if line not in allowed:
            forms = f"{HEADER!r} (or {CSV_HEADER!r})" if index == 0 else " or ".join(map(repr, allowed))
            lines.refuse(line, f"the header {forms} of the {name} table")
        if index == 0:
            polar_alone = line == CSV_POLAR_HEADER
        if csv:
            values = read_rows(lines, name, size, csv_row, ends_at_end=True)
        else:
            values = read_rows(lines, name, size, fixed_row)
        size = len(values)
        tables[name] = values
    if lines.peek() is not None:
        line = lines.take("the end of the input after three tables")
        lines.refuse(line, "the end of the input after three tables")
    return tables


def envelope(values):
    """Positions and values of a line through `values`: all of them up to
    BUCKETS * 2, else the least and the greatest of each bucket, in turn, so
    that every peak stays in the picture."""
    import numpy
    data = numpy.asarray(values, dtype=float)
    positions = numpy.arange(len(data), dtype=float)
    if len(data) <= 2 * BUCKETS:
        return positions, data
    per = len(data) // BUCKETS
    buckets = data[:per * BUCKETS].reshape(BUCKETS, per)
    starts = positions[:per * BUCKETS:per]
    xs = numpy.repeat(starts, 2) + numpy.tile([0, per / 2], BUCKETS)
    ys = numpy.column_stack((buckets.min(axis=1), buckets.max(axis=1))).ravel()
    return xs, ys


def polar_of(spectrum):
    """The polar form of a spectrum, as fftdemo computes it: on the axes the
    phase is +-pi/2, 0 or pi; elsewhere atan2."""
    def one(re_, im):
        if re_ == 0:
            return abs(im), -math.pi / 2 if im < 0 else math.pi / 2
        if im == 0:
            return abs(re_), math.pi if re_ < 0 else 0.0
        return math.sqrt(re_ * re_ + im * im), math.atan2(im, re_)
    return [one(re_, im) for re_, im in spectrum]


def draw(tables, output, sample_rate=None, decibels=False):
    """Draws the panels of the tables there are into `output`, written whole
    or not at all: the signal where there is one, the magnitude and the
    phase."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    polar = tables["polar"] if "polar" in tables else polar_of(tables["spectrum"])
    size = len(polar)
    signal = [re_ for re_, _ in tables["signal"]] if "signal" in tables else None
    magnitude = [m for m, _ in polar]
    phase = [p for _, p in polar]
    if decibels:
        peak = max(magnitude)
        floor = (20 * math.log10(peak) if peak > 0 else 0) - 200
        magnitude = [20 * math.log10(m) if m > 0 else floor for m in magnitude]
        magnitude = [max(m, floor) for m in magnitude]
    # Sample k at k / rate seconds; bin k at k * rate / N hertz.
    time_scale = 1 / sample_rate if sample_rate else 1
    bin_scale = sample_rate / size if sample_rate else 1

    panels = 3 if signal is not None else 2
    figure, axes_list = plt.subplots(
        panels, 1, figsize=(WIDTH_PX / DPI, (HEIGHT_PX if panels == 3 else TWO_PANELS_HEIGHT_PX) / DPI), dpi=DPI,
        constrained_layout=True)
    top = axes_list[0] if signal is not None else None
    middle, bottom = axes_list[-2], axes_list[-1]

    def plot(axes, values, scale):
        if size <= STEMS_MAX:
            axes.stem([k * scale for k in range(size)], values, basefmt="k-")
            return
        xs, ys = envelope(values)
        axes.plot(xs * scale, ys, linewidth=0.8)

    if top is not None:
        plot(top, signal, time_scale)
        top.set(title=f"The signal, {size} samples",
                xlabel="time (s)" if sample_rate else "sample number", ylabel="real part")

    plot(middle, magnitude, bin_scale)
    # A real signal's spectrum mirrors about N/2: bin k and bin N - k have the
    # same magnitude.
    middle.axvline(size / 2 * bin_scale, color="tab:red", linestyle="--", linewidth=1)
    mirror = f"{sample_rate / 2:g} Hz" if sample_rate else f"bin {size // 2}"
    middle.set(title=f"The magnitude spectrum, mirrored about {mirror} (dashed) as a real signal's is",
               xlabel="frequency (Hz)" if sample_rate else "frequency bin",
               ylabel="magnitude (dB)" if decibels else "magnitude")

    plot(bottom, phase, bin_scale)
    bottom.set_yticks([-math.pi, 0, math.pi], ["\u2212\u03c0", "0", "\u03c0"])
    bottom.set_ylim(-math.pi * 1.15, math.pi * 1.15)
    bottom.set(title="The phase", xlabel="frequency (Hz)" if sample_rate else "frequency bin",
               ylabel="phase (radians)")

    for axes, scale in ((top, time_scale), (middle, bin_scale), (bottom, bin_scale)):
        if axes is None:
            continue
        axes.grid(True, alpha=0.3)
        if size <= STEMS_MAX:
            step = max(1, size // 8)
            axes.set_xticks([k * scale for k in range(0, size + 1, step)])
            axes.set_xlim(-0.8 * scale, (size - 0.2) * scale)
        else:
            axes.set_xlim(0, size * scale)

    save(figure, output)


def save(figure, output):
    """Writes the figure into `output`, whole or not at all, and closes it."""
    import matplotlib.pyplot as plt
    kind = "svg" if output.lower().endswith(".svg") else "png"
    folder = os.path.dirname(os.path.abspath(output))
    handle, temporary = tempfile.mkstemp(prefix=".plot_tables.", suffix="." + kind, dir=folder)
    os.close(handle)
    try:
        figure.savefig(temporary, format=kind, dpi=DPI)
        # The permissions a new file gets, not the private ones of a temporary.
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(temporary, 0o666 & ~umask)
        os.replace(temporary, output)
    finally:
        if os.path.exists(temporary):
            os.remove(temporary)
        plt.close(figure)


def figure_size(panels):
    """Inches of a figure of so many panels, one above the other."""
    heights = {1: SPECTROGRAM_HEIGHT_PX, 2: TWO_PANELS_HEIGHT_PX, 3: HEIGHT_PX}
    return WIDTH_PX / DPI, heights[panels] / DPI


def described(text):
    """Whether the input's first lines describe one-sided spectra or frames."""
    for line in text.split("\n"):
        if not line.startswith("#"):
            return False
        if line.startswith(("# real ", "# frames ", "# shape ")):
            return True
    return False


def draw_described(text, args):
    """Reads and draws one-sided spectra or frames into args.output."""
    import matplotlib
    matplotlib.use("Agg")

    def refuse(number, line, expected):
        raise TableError(number, line, expected)
    lines = text.replace("\r\n", "\n").split("\n")
    if lines[-1] != "":
        refuse(len(lines), lines[-1], "a line end (LF or CR LF) after the last line")
    lines.pop()
    description, first = spectra.read_description(lines, refuse)
    if description.shape is not None:
        save(spectra.draw_array(description, spectra.read_array(description, lines, first, refuse), figure_size),
             args.output)
        return
    description, tables = spectra.read_tables(text, refuse)
    if args.sample_rate:
        description.sample_rate = args.sample_rate
    if description.frames is not None:
        figure = spectra.draw_spectrogram(description, tables, figure_size, args.log_frequency, args.range)
    else:
        figure = spectra.draw_one_sided(description, tables, figure_size, args.db)
    save(figure, args.output)


def frequency_range(text):
    """LOW:HIGH, two numbers, the first below the second."""
    try:
        low, high = (float(part) for part in text.split(":"))
    except ValueError:
        raise argparse.ArgumentTypeError(f"'{text}' is not LOW:HIGH") from None
    if not (math.isfinite(low) and math.isfinite(high) and 0 <= low < high):
        raise argparse.ArgumentTypeError(f"'{text}': LOW:HIGH with 0 <= LOW < HIGH")
    return low, high


def fail(message):
    print(f"plot_tables.py: {message}", file=sys.stderr)
    return 1


def main(argv=None):
    parser = argparse.ArgumentParser(
        description=__doc__.splitlines()[0],
        epilog="Example: ./build/fftdemo | tools/plot_tables.py -o fftdemo.png")
    parser.add_argument("input", nargs="?", help="fftdemo's output (default: standard input)")
    # -o is checked after parsing, so that a mistyped option is reported as such.
    parser.add_argument("-o", "--output",
                        help="the picture to write: NAME.png, or NAME.svg for SVG")
    parser.add_argument("--sample-rate", type=float, metavar="HZ",
                        help="the sample rate: the axes in seconds and hertz (an input's own "
                             "'# sample_rate' line gives it too)")
    parser.add_argument("--db", action="store_true", help="the magnitude in decibels")
    parser.add_argument("--log-frequency", action="store_true",
                        help="a spectrogram's frequency axis logarithmic")
    parser.add_argument("--range", type=frequency_range, metavar="LOW:HIGH",
                        help="the frequencies that a spectrogram shows, in hertz (in bins without a rate)")
    args = parser.parse_args(argv)
    if args.output is None:
        parser.error("-o/--output is missing: the picture to write")
    if args.sample_rate is not None and not (math.isfinite(args.sample_rate) and usable_rate(args.sample_rate)):
        return fail(f"--sample-rate {args.sample_rate:g}: a rate in hertz above 0 whose reciprocal is finite")

    if not args.output.lower().endswith((".png", ".svg")):
        return fail(f"{args.output}: the output's name must end in .png or .svg")
    folder = os.path.dirname(os.path.abspath(args.output))
    if not os.path.isdir(folder):
        return fail(f"{args.output}: the folder {folder} does not exist")
    try:
        import matplotlib  # noqa: F401  (checked before any work)
    except ImportError:
        return fail("matplotlib is missing: apt-get install python3-matplotlib")

    if args.input is None and sys.stdin is None:
        return fail("standard input is closed: name fftdemo's output as a file, or pipe it in")
    if args.input is None and sys.stdin.isatty():
        return fail("no input: name fftdemo's output as a file, or pipe it in "
                    "(./build/fftdemo | tools/plot_tables.py -o fftdemo.png)")
    try:
        if args.input is None:
            data = sys.stdin.buffer.read()
        else:
            with open(args.input, "rb") as source:
                data = source.read()
    except OSError as error:
        return fail(f"{args.input}: cannot read it: {error.strerror}")
    try:
        text = data.decode("ascii")
    except UnicodeDecodeError as error:
        line = data[:error.start].count(b"\n") + 1
        return fail(f"line {line}: a byte that is not ASCII: expected fftdemo's tables")

    if described(text):
        try:
            draw_described(text, args)
        except (TableError, ValueError) as error:
            return fail(str(error))
        except OSError as error:
            return fail(f"{args.output}: cannot write it: {error.strerror}")
        return 0
    try:
        tables = parse_tables(text)
    except TableError as error:
        return fail(str(error))
    try:
        draw(tables, args.output, args.sample_rate or tables.sample_rate, args.db)
    except OSError as error:
        return fail(f"{args.output}: cannot write it: {error.strerror}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
