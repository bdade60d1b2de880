#!/usr/bin/python3
"""Draws fftdemo's three tables: the signal, its magnitude spectrum and its phase.

Reads the output of fftdemo, from a file or from standard input, exactly as
the program writes it: three tables, each a header line, 32 rows of a row
number and two fixed-point values, and a blank line, with CR LF or LF line
ends. Anything else is refused with one line on standard error that names the
line, and nothing is written. The picture is PNG, or SVG when the output name
ends in .svg, about 900 pixels wide.

Example: ./build/fftdemo | tools/plot_tables.py -o fftdemo.png
"""
import argparse
import math
import os
import re
import sys
import tempfile

HEADER = "  no.   real\timaginary"
ROWS = 32
TABLES = ("signal", "spectrum", "polar")
# A row as "%2.2d  %14.8f %14.8f" writes it: the number in two columns, two
# blanks, then two fixed-point values with eight decimals, right-aligned in
# fields of fourteen columns that a longer value widens.
ROW = re.compile(r"^([ \d]\d)  ( *-?\d+\.\d{8}) ( *-?\d+\.\d{8})$")
FIELD_WIDTH = 14
WIDTH_PX, HEIGHT_PX, DPI = 900, 1000, 100


# How much of a refused line the message shows.
ECHO_LIMIT = 60


class TableError(Exception):
    """The input is not the three tables; says where and what was expected."""

    def __init__(self, number, line, expected):
        shown = repr(line) if len(line) <= ECHO_LIMIT else \
            f"{line[:ECHO_LIMIT]!r}... ({len(line)} characters)"
        super().__init__(f"line {number}: {shown}: expected {expected}")


def parse_tables(text):
    """The three tables of `text` as lists of (re, im) pairs, by name."""
    lines = text.split("\n")
    # Every line ends in LF or CR LF, the last one too.
    terminated = lines[-1] == ""
    if terminated:
        lines.pop()
    tables = {}
    number = 0

    def next_line(expected):
        nonlocal number
        number += 1
        if number > len(lines):
            raise TableError(number, "", f"{expected}, not the end of the input")
        line = lines[number - 1]
        if number == len(lines) and not terminated:
            raise TableError(number, line, f"{expected}, ending in a line end (LF or CR LF)")
        return line[:-1] if line.endswith("\r") else line

    for name in TABLES:
        line = next_line("the header of the " + name + " table")
        if line != HEADER:
            raise TableError(number, line, f"the header {HEADER!r} of the {name} table")
        values = []
        for row in range(ROWS):
            line = next_line(f"row {row} of the {name} table")
            match = ROW.match(line)
            if (not match or int(match.group(1)) != row or len(match.group(2)) < FIELD_WIDTH
                    or len(match.group(3)) < FIELD_WIDTH):
                raise TableError(number, line, f"row {row} of the {name} table: the number {row} "
                                 "in two columns and two fixed-point values with eight decimals")
            value = (float(match.group(2)), float(match.group(3)))
            if not all(math.isfinite(part) for part in value):
                raise TableError(number, line, f"row {row} of the {name} table: values that fit "
                                 "a double")
            values.append(value)
        line = next_line(f"the blank line that ends the {name} table")
        if line != "":
            raise TableError(number, line, f"the blank line that ends the {name} table, "
                             f"which has {ROWS} rows")
        tables[name] = values
    if number < len(lines):
        line = next_line("the end of the input after three tables")
        raise TableError(number, line, "the end of the input after three tables")
    return tables


def draw(tables, output):
    """Draws the three panels into `output`, written whole or not at all."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    samples = range(ROWS)
    signal = [re_ for re_, _ in tables["signal"]]
    magnitude = [m for m, _ in tables["polar"]]
    phase = [p for _, p in tables["polar"]]

    figure, (top, middle, bottom) = plt.subplots(
        3, 1, figsize=(WIDTH_PX / DPI, HEIGHT_PX / DPI), dpi=DPI, constrained_layout=True)
    top.stem(samples, signal, basefmt="k-")
    top.set(title="The signal", xlabel="sample number", ylabel="real part")

    middle.stem(samples, magnitude, basefmt="k-")
    # A real signal's spectrum mirrors about N/2: bin k and bin N - k have the
    # same magnitude.
    middle.axvline(ROWS / 2, color="tab:red", linestyle="--", linewidth=1)
    middle.set(title=f"The magnitude spectrum, mirrored about bin {ROWS // 2} (dashed) "
               "as a real signal's is", xlabel="frequency bin", ylabel="magnitude")

    bottom.stem(samples, phase, basefmt="k-")
    bottom.set_yticks([-math.pi, 0, math.pi], ["\u2212\u03c0", "0", "\u03c0"])
    bottom.set_ylim(-math.pi * 1.15, math.pi * 1.15)
    bottom.set(title="The phase", xlabel="frequency bin", ylabel="phase (radians)")

    for axes in (top, middle, bottom):
        axes.grid(True, alpha=0.3)
        axes.set_xticks(range(0, ROWS + 1, 4))
        axes.set_xlim(-0.8, ROWS - 0.2)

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


def fail(message):
    print(f"plot_tables.py: {message}", file=sys.stderr)
    return 1


def main(argv=None):
    parser = argparse.ArgumentParser(
        description=__doc__.splitlines()[0],
        epilog="Example: ./build/fftdemo | tools/plot_tables.py -o fftdemo.png")
    parser.add_argument("input", nargs="?", help="fftdemo's output (default: standard input)")
    parser.add_argument("-o", "--output", required=True,
                        help="the picture to write: NAME.png, or NAME.svg for SVG")
    args = parser.parse_args(argv)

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
        tables = parse_tables(text)
    except TableError as error:
        return fail(str(error))
    try:
        draw(tables, args.output)
    except OSError as error:
        return fail(f"{args.output}: cannot write it: {error.strerror}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
