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

Reads the output of fftdemo or of fftdemo-transform (tables.py reads every
form of it), from a file or from standard input: the three tables of fftdemo and of fftdemo-transform --all,
or the one table of fftdemo-transform alone (a spectrum, or with --polar
the polar form), of one length, any, each in fftdemo's form (a header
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
import math
import os
import sys
import tempfile

import spectra
import tables

TABLES = tables.NAMES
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


class Tables(dict):
    """fftdemo's tables as lists of (re, im) pairs, by name (all three, or the
    spectrum or the polar form alone), and the sample rate that the input's
    first line gives, or None."""
    sample_rate = None


def named_tables(read):
    """fftdemo's tables of an input that tables.read read, as Tables."""
    result = Tables((table.name, table.rows) for table in read.tables)
    result.sample_rate = read.description.sample_rate
    return result


def parse_tables(text):
    """fftdemo's tables of `text`, as Tables."""
    return named_tables(tables.read(text))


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


def draw(named, output, sample_rate=None, decibels=False):
    """Draws the panels of fftdemo's tables there are, by name, into `output`, written whole
    or not at all: the signal where there is one, the magnitude and the
    phase."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    polar = named["polar"] if "polar" in named else polar_of(named["spectrum"])
    size = len(polar)
    signal = [re_ for re_, _ in named["signal"]] if "signal" in named else None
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


def draw_described(read, args):
    """Draws one-sided spectra, frames or an array's spectrum into args.output."""
    import matplotlib
    matplotlib.use("Agg")
    description = read.description
    if description.shape is not None:
        save(spectra.draw_array(description, read.array, figure_size), args.output)
        return
    if args.sample_rate:
        description.sample_rate = args.sample_rate
    if description.frames is not None:
        figure = spectra.draw_spectrogram(description, read.tables, figure_size, args.log_frequency, args.range)
    else:
        figure = spectra.draw_one_sided(description, read.tables, figure_size, args.db)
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
    if args.sample_rate is not None and not (math.isfinite(args.sample_rate) and tables.usable_rate(args.sample_rate)):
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

    try:
        read = tables.read(text)
    except (tables.TableError, ValueError) as error:
        return fail(str(error))
    try:
        if read.description.described:
            draw_described(read, args)
        else:
            named = named_tables(read)
            draw(named, args.output, args.sample_rate or named.sample_rate, args.db)
    except OSError as error:
        return fail(f"{args.output}: cannot write it: {error.strerror}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
