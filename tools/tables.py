# SPDX-License-Identifier: MIT
"""The tables that fftdemo and fftdemo-transform write, read back: one reader
for every form of them, which plot_tables.py draws.

An input is comment lines that describe it, then tables, or the rows of an
array:

- "# sample_rate R", a rate in hertz above 0 whose reciprocal is finite;
  "# real N": one-sided spectra of N real samples (N/2 + 1 bins each);
  "# frames F hop H": the F frames of --frames, frame f from sample f * H;
  "# shape R,C": the spectrum of an image, a row of values a line, re and
  im side by side, commas or blanks between them (with "# real C" before
  it, numpy's rfft2 layout of C / 2 + 1 columns).
- A table is a header line, rows, and a blank line (CSV may leave out the
  last one). In fftdemo's form the header is "  no.   real\\timaginary", or
  "  no.   real" for real samples, and a row is its number, right-aligned in
  two columns or more, two blanks, and its values, each with eight decimals
  right-aligned in fourteen columns or more, one blank apart. In CSV the
  header is index,re,im, index,magnitude,phase or index,value, and a row is
  its index and its values, commas between them. A last column "hertz",
  which fftdemo-transform adds where the rate is known, is left to the bins'
  own reckoning, k * rate / N.

Without "# real", "# frames" and "# shape" the input is fftdemo's: the
signal, the spectrum and the polar form (or one table, a spectrum or a polar
form alone), of one length each, their tables named so in the
messages. With them, any number of tables, numbered from 1, which must be
what the description says. Lines end in LF or CR LF, the last one too.
Whatever else is refused with TableError, which names the line and what was
expected there, or with ValueError where the tables differ from their
description.
"""
import gc
import itertools
import math
import re

FIXED_HEADERS = {"  no.   real\timaginary": "complex", "  no.   real": "real"}
CSV_HEADERS = {"index,re,im": "complex", "index,magnitude,phase": "polar", "index,value": "real"}
HERTZ = {False: "\thertz", True: ",hertz"}
# fftdemo's three tables, in their order.
NAMES = ("signal", "spectrum", "polar")
# A value of fftdemo's form: eight decimals, right-aligned in fourteen columns
# that a longer value widens.
FIXED_VALUE = r"( *-?\d+\.\d{8})"
FIELD_WIDTH = 14
# How much of a refused line the message shows.
ECHO_LIMIT = 60


class TableError(Exception):
    """The input is not what it must be; says where and what was expected."""

    def __init__(self, number, line, expected):
        shown = repr(line) if len(line) <= ECHO_LIMIT else f"{line[:ECHO_LIMIT]!r}... ({len(line)} characters)"
        super().__init__(f"line {number}: {shown}: expected {expected}")


class Description:
    """What the comment lines say of the tables."""

    def __init__(self):
        self.sample_rate = None
        self.real_size = None
        self.frames = None
        self.hop = None
        self.shape = None

    @property
    def described(self):
        """Whether the tables are fftdemo-transform's one-sided spectra, frames or array."""
        return self.real_size is not None or self.frames is not None or self.shape is not None


class Table:
    """One table: what its columns hold ("complex", "polar" or "real"), its
    rows, each a tuple of its values (the hertz left out), and its name
    among fftdemo's ("signal", "spectrum", "polar"; None in a described
    input)."""

    def __init__(self, kind, rows, name=None):
        self.kind = kind
        self.rows = rows
        self.name = name


class Input:
    """A whole input: its description, and its tables in their order or
    (with "# shape") its array of complex values, a numpy array of the
    shape's rows."""

    def __init__(self, description, tables=(), array=None):
        self.description = description
        self.tables = list(tables)
        self.array = array


class Lines:
    """The input's lines, each without its line end, taken one at a time."""

    def __init__(self, text):
        # Every line ends in LF or CR LF, the last one too (no line, none).
        self.terminated = text == "" or text.endswith("\n")
        self.raw_last = "" if self.terminated else text[text.rfind("\n") + 1:]
        self.lines = text.replace("\r\n", "\n").split("\n")
        if self.terminated:
            self.lines.pop()
        elif self.raw_last.endswith("\r"):
            self.lines[-1] = self.lines[-1][:-1]
        self.number = 0

    def take(self, expected):
        """The next line; a TableError at the end, or where it has no line end."""
        self.number += 1
        if self.number > len(self.lines):
            raise TableError(self.number, "", f"{expected}, not the end of the input")
        if self.number == len(self.lines) and not self.terminated:
            raise TableError(self.number, self.raw_last, f"{expected}, ending in a line end (LF or CR LF)")
        return self.lines[self.number - 1]

    def peek(self):
        """The next line, or None at the end of the input."""
        return self.lines[self.number] if self.number < len(self.lines) else None

    def refuse(self, line, expected):
        raise TableError(self.number, line, expected)


def usable_rate(rate):
    """Whether a sample rate gives finite axes: above 0, its reciprocal finite."""
    return rate is not None and math.isfinite(rate) and rate > 0 and math.isfinite(1 / rate)


def finite(text):
    """The number that `text` spells, where a double holds it; else None."""
    try:
        value = float(text)
    except ValueError:
        return None
    return value if math.isfinite(value) else None


def positive(text):
    value = int(text)
    if value <= 0 or str(value) != text:
        raise ValueError
    return value


DESCRIPTIONS = ("'# sample_rate R', a rate in hertz above 0 whose reciprocal is finite, "
                "or '# real N', '# frames F hop H' or '# shape R,C'")


def read_description(lines):
    """The description that the first lines give."""
    description = Description()
    while (line := lines.peek()) is not None and line.startswith("#"):
        line = lines.take("a comment line")
        words = line.split(" ")
        try:
            if len(words) == 3 and words[1] == "sample_rate":
                description.sample_rate = float(words[2])
                if not usable_rate(description.sample_rate):
                    raise ValueError
            elif len(words) == 3 and words[1] == "real":
                description.real_size = positive(words[2])
            elif len(words) == 3 and words[1] == "shape":
                description.shape = tuple(positive(part) for part in words[2].split(","))
                if len(description.shape) not in (2, 3):
                    raise ValueError
            elif len(words) == 5 and words[1] == "frames" and words[3] == "hop":
                description.frames, description.hop = positive(words[2]), positive(words[4])
            else:
                raise ValueError
        except ValueError:
            lines.refuse(line, DESCRIPTIONS)
    return description


class RowForm:
    """The rows of one table's header: how many values, whether a hertz
    column follows them, in which form; reads them a block at a time, and
    names the first row that is not one."""

    def __init__(self, csv, width, hertz):
        self.csv, self.width, self.hertz = csv, width, hertz
        columns = width + (1 if hertz else 0)
        self.fixed = re.compile(r"^( *\d+)  " + " ".join([FIXED_VALUE] * columns) + "$", re.M)

    def expected(self, row):
        """What row `row` must be."""
        count = {1: "one", 2: "two", 3: "three"}[self.width + self.hertz]
        plural = "s" if self.width + self.hertz > 1 else ""
        if self.csv:
            return f"the index {row} and {count} number{plural} that fit a double, separated by commas"
        return f"the number {row} in two columns and {count} fixed-point value{plural} with eight decimals"

    def rows(self, texts):
        """The values of rows 0 on, from their lines; None where one is not a
        row, which `fault` then names."""
        if self.csv:
            parts = [text.split(",") for text in texts]
            if any(len(part) != 1 + self.width + self.hertz for part in parts):
                return None
            numbers = [part[0] for part in parts]
            try:
                if self.width == 2:
                    values = [(float(part[1]), float(part[2])) for part in parts]
                else:
                    values = [(float(part[1]),) for part in parts]
                extra = [float(part[-1]) for part in parts] if self.hertz else []
            except ValueError:
                return None
        else:
            matches = self.fixed.findall("\n".join(texts))
            if len(matches) != len(texts):
                return None
            numbers = [match[0].lstrip() for match in matches]
            if matches and min(len(match[0]) for match in matches) < 2:
                return None
            if matches and min(len(field) for match in matches for field in match[1:]) < FIELD_WIDTH:
                return None
            if self.width == 2:
                values = [(float(match[1]), float(match[2])) for match in matches]
            else:
                values = [(float(match[1]),) for match in matches]
            extra = [float(match[-1]) for match in matches] if self.hertz else []
        if numbers != [str(k) for k in range(len(texts))]:
            return None
        if not all(map(math.isfinite, itertools.chain.from_iterable(values))) or not all(map(math.isfinite, extra)):
            return None
        return values

    def row(self, text, row):
        """The values of one row numbered `row`, or None where `text` is not
        it; _NotADouble where it is but for values a double does not hold."""
        if self.csv:
            parts = text.split(",")
            if len(parts) != 1 + self.width + self.hertz or parts[0] != str(row):
                return None
            values = [finite(part) for part in parts[1:]]
            return None if None in values else tuple(values[:self.width])
        match = self.fixed.match(text)
        if not match or match.group(1).lstrip() != str(row) or len(match.group(1)) < 2 or \
                min(len(field) for field in match.groups()[1:]) < FIELD_WIDTH:
            return None
        values = [float(field) for field in match.groups()[1:]]
        if not all(math.isfinite(value) for value in values):
            raise _NotADouble()
        return tuple(values[:self.width])


class _NotADouble(Exception):
    """A row of fftdemo's form whose values a double does not hold."""


def header_form(header, allowed, hertz_too):
    """The kind and the row form of a header among `allowed`, or None; with
    a hertz column too where `hertz_too`."""
    for hertz in (False, True) if hertz_too else (False,):
        for csv, headers in ((False, FIXED_HEADERS), (True, CSV_HEADERS)):
            for name, kind in headers.items():
                if name in allowed and header == name + (HERTZ[csv] if hertz else ""):
                    return kind, RowForm(csv, 1 if kind == "real" else 2, hertz)
    return None


def read_rows(lines, what, form, size, ends_at_end):
    """The rows of one table: `size` of them, or, where `size` is None, up to
    its blank line (or the end of the input where `ends_at_end`). A table's
    rows are read at once, and row by row, to name the first that is not
    one, only where they are not all rows."""
    start = lines.number
    if size is None:
        try:
            end = lines.lines.index("", start)
        except ValueError:
            end = len(lines.lines)
    else:
        end = min(start + size, len(lines.lines))
    texts = lines.lines[start:end]
    whole = size is None or len(texts) == size
    values = form.rows(texts) if texts and whole and (lines.terminated or end < len(lines.lines)) else None
    if values is not None:
        lines.number = end
    else:
        values = []
        for row in range(len(texts) if size is None else size):
            line = lines.take(f"row {row} of {what}")
            try:
                value = form.row(line, row)
            except _NotADouble:
                lines.refuse(line, f"row {row} of {what}: values that fit a double")
            if value is None:
                lines.refuse(line, f"row {row} of {what}: {form.expected(row)}")
            values.append(value)
    if size is None and (not values or (lines.peek() is None and not ends_at_end)):
        # No row, or rows up to the end of an input that must have a blank line.
        line = lines.take(f"row {len(values)} of {what}")
        lines.refuse(line, f"row {len(values)} of {what}")
    return values


def end_of_table(lines, what, rows, ends_at_end):
    """The blank line after a table of `rows` rows, or the end of the input
    where `ends_at_end`."""
    if ends_at_end and lines.peek() is None:
        return
    line = lines.take(f"the blank line that ends {what}")
    if line != "":
        lines.refuse(line, f"the blank line that ends {what}, which has {rows} rows")


def read_fftdemos(lines):
    """fftdemo's three tables, or one, named."""
    tables = []
    csv = lines.peek() in CSV_HEADERS
    size = None
    for index, name in enumerate(NAMES):
        what = f"the {name} table"
        # One table alone, then the end of the input: a spectrum, or a polar form.
        if index == 1 and lines.peek() is None:
            alone = tables[0]
            alone.name = "polar" if alone.kind == "polar" else "spectrum"
            return tables
        if csv:
            allowed = ("index,re,im", "index,magnitude,phase") if index in (0, 2) else ("index,re,im",)
        else:
            allowed = ("  no.   real\timaginary",)
        line = lines.take(f"the header of {what}")
        found = header_form(line, allowed, hertz_too=False)
        if found is None:
            forms = ("'  no.   real\\timaginary' (or 'index,re,im')" if index == 0
                     else " or ".join(map(repr, allowed)))
            lines.refuse(line, f"the header {forms} of {what}")
        kind, form = found
        values = read_rows(lines, what, form, size, ends_at_end=csv)
        size = len(values)
        end_of_table(lines, what, size, ends_at_end=csv)
        tables.append(Table(kind, values, name))
    if lines.peek() is not None:
        line = lines.take("the end of the input after three tables")
        lines.refuse(line, "the end of the input after three tables")
    return tables


def read_described(lines, description):
    """fftdemo-transform's tables of one-sided spectra or frames, numbered."""
    tables = []
    allowed = tuple(FIXED_HEADERS) + tuple(CSV_HEADERS)
    while lines.peek() is not None:
        what = f"table {len(tables) + 1}"
        line = lines.take(f"the header of {what}")
        found = header_form(line, allowed, hertz_too=True)
        if found is None:
            lines.refuse(line, "the header of a table: " + " or ".join(map(repr, allowed)))
        kind, form = found
        values = read_rows(lines, what, form, None, ends_at_end=True)
        end_of_table(lines, what, len(values), ends_at_end=True)
        tables.append(Table(kind, values))
    check_shapes(description, tables)
    return tables


def check_shapes(description, tables):
    """The tables' count and rows against what the description says; a
    ValueError that says what was expected where they differ."""
    def refuse(what):
        raise ValueError(f"the tables: expected {what}")
    if not tables:
        refuse("a table after the comment lines")
    real = description.real_size
    bins = real // 2 + 1 if real else len(tables[-1].rows)
    if description.frames is not None:
        if len(tables) != description.frames:
            refuse(f"{description.frames} tables, one a frame, not {len(tables)}")
        if any(len(table.rows) != bins for table in tables):
            refuse(f"frames of {bins} rows each")
    elif len(tables) == 3:
        if tables[0].kind != "real" or len(tables[0].rows) != real:
            refuse(f"a signal of {real} real samples first, of three tables")
    elif len(tables) != 1:
        refuse(f"one table, or the signal, the spectrum and the polar form, not {len(tables)}")
    if real and any(len(table.rows) != bins for table in tables if table.kind != "real"):
        refuse(f"{bins} rows of the one-sided spectrum of {real} real samples")


def read_array(lines, description):
    """The complex values of a 2-D array's rows, as a numpy array of its
    shape (R, C / 2 + 1 where the input was real)."""
    import numpy
    shape = description.shape
    if len(shape) != 2:
        raise ValueError(f"the tables: expected the spectrum of a 2-D array, not of {'x'.join(map(str, shape))}")
    if description.real_size is not None and shape[1] != description.real_size // 2 + 1:
        raise ValueError(f"the tables: expected {description.real_size // 2 + 1} columns of the one-sided "
                         f"spectrum of rows of {description.real_size}")
    rows = []
    while lines.peek() is not None:
        line = lines.take(f"row {len(rows)}")
        try:
            values = [float(part) for part in line.replace(",", " ").split()]
            if len(values) != 2 * shape[1] or not all(math.isfinite(v) for v in values):
                raise ValueError
        except ValueError:
            lines.refuse(line, f"row {len(rows)}: {shape[1]} values as re and im, finite")
        rows.append(values)
    if len(rows) != shape[0]:
        raise ValueError(f"the tables: expected {shape[0]} rows, not {len(rows)}")
    pairs = numpy.array(rows).reshape(shape[0], shape[1], 2)
    return pairs[..., 0] + 1j * pairs[..., 1]


def read(text):
    """The Input of `text`: its description, and its tables or its array."""
    # Millions of rows make millions of small objects, none of them in a
    # cycle: the cycle collector would spend most of the time looking.
    collecting = gc.isenabled()
    gc.disable()
    try:
        lines = Lines(text)
        description = read_description(lines)
        if description.described and not lines.terminated and lines.lines:
            raise TableError(len(lines.lines), lines.raw_last, "a line end (LF or CR LF) after the last line")
        if description.shape is not None:
            return Input(description, array=read_array(lines, description))
        if description.described:
            return Input(description, read_described(lines, description))
        return Input(description, read_fftdemos(lines))
    finally:
        if collecting:
            gc.enable()
