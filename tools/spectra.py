# SPDX-License-Identifier: MIT
"""One-sided spectra, spectrograms and 2-D spectra, as plot_tables.py reads
and draws them.

fftdemo-transform describes these tables by comment lines before them:
"# real N" where they are the one-sided spectra of N real samples (N/2 + 1
bins each), "# frames F hop H" where they are the F frames of --frames,
the frame f starting at sample f * H. A table is a header and rows, in
fftdemo's form (columns separated by blanks, a blank line after each table)
or as CSV (a blank line between tables); a last column "hertz" is left to
the bins' own reckoning, k * rate / N. "# shape R,C" is the spectrum of
an image of R rows and C columns, a row of values a line, re and im side by
side (with "# real C" before it, numpy's rfft2 layout of C / 2 + 1 columns).
"""
import math

# The headers that a described table may have, and what its columns hold.
HEADERS = {
    "  no.   real\timaginary": "complex",
    "  no.   real": "real",
    "index,re,im": "complex",
    "index,magnitude,phase": "polar",
    "index,value": "real",
}
# Below the peak, the floor of the decibels.
DYNAMIC_RANGE_DB = 120
# The most cells of a spectrogram's picture along each axis: beyond, the
# greatest magnitude of each block of cells is drawn.
MOST_CELLS = (1800, 1000)


class Description:
    """What the comment lines say of the tables."""

    def __init__(self):
        self.sample_rate = None
        self.real_size = None
        self.frames = None
        self.hop = None
        self.shape = None


def read_description(lines, fail):
    """The description that the first lines give, and the lines after
    them. `fail(number, line, expected)` raises the error of a bad line."""
    description = Description()
    number = 0
    while number < len(lines) and lines[number].startswith("#"):
        words = lines[number].split(" ")
        try:
            if len(words) == 3 and words[1] == "sample_rate":
                rate = float(words[2])
                if not (math.isfinite(rate) and rate > 0 and math.isfinite(1 / rate)):
                    raise ValueError
                description.sample_rate = rate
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
            fail(number + 1, lines[number], "'# sample_rate R', '# real N', '# frames F hop H' or '# shape R,C'")
        number += 1
    return description, number


def positive(text):
    value = int(text)
    if value <= 0 or str(value) != text:
        raise ValueError
    return value


def read_array(description, lines, first, fail):
    """The complex values of a 2-D array's rows, from line `first` on, as a
    numpy array of its shape (R, C / 2 + 1 where the input was real)."""
    import numpy
    shape = description.shape
    if len(shape) != 2:
        raise ValueError(f"the tables: expected the spectrum of a 2-D array, not of {'x'.join(map(str, shape))}")
    if description.real_size is not None and shape[1] != description.real_size // 2 + 1:
        raise ValueError(f"the tables: expected {description.real_size // 2 + 1} columns of the one-sided "
                         f"spectrum of rows of {description.real_size}")
    rows = []
    for number in range(first, len(lines)):
        parts = lines[number].replace(",", " ").split()
        try:
            values = [float(part) for part in parts]
            if len(values) != 2 * shape[1] or not all(math.isfinite(v) for v in values):
                raise ValueError
        except ValueError:
            fail(number + 1, lines[number], f"row {len(rows)}: {shape[1]} values as re and im, finite")
        rows.append(values)
    if len(rows) != shape[0]:
        raise ValueError(f"the tables: expected {shape[0]} rows, not {len(rows)}")
    pairs = numpy.array(rows).reshape(shape[0], shape[1], 2)
    return pairs[..., 0] + 1j * pairs[..., 1]


def draw_array(description, spectrum, figure_size):
    """The figure of a 2-D spectrum: its magnitude in decibels as an image,
    the zero frequency in the middle; a real image's other half from the
    symmetry of its spectrum."""
    import numpy
    import matplotlib.pyplot as plt
    if description.real_size is not None:
        columns = description.real_size
        full = numpy.zeros((spectrum.shape[0], columns), dtype=complex)
        full[:, :spectrum.shape[1]] = spectrum
        # X[r, c] = conj(X[-r, -c]) for the columns that rfft2 leaves out.
        for c in range(spectrum.shape[1], columns):
            full[:, c] = numpy.conj(spectrum[(-numpy.arange(spectrum.shape[0])) % spectrum.shape[0], columns - c])
        spectrum = full
    magnitude = numpy.abs(numpy.fft.fftshift(spectrum))
    peak = magnitude.max()
    floor = (20 * math.log10(peak) if peak > 0 else 0) - DYNAMIC_RANGE_DB
    with numpy.errstate(divide="ignore"):
        image = numpy.maximum(20 * numpy.log10(magnitude), floor)
    rows, columns = image.shape
    figure, axes = plt.subplots(1, 1, figsize=figure_size(1), constrained_layout=True)
    # Frequencies from -R/2 to R/2 - 1 up and -C/2 to C/2 - 1 across.
    extent = (-(columns // 2) - 0.5, columns - columns // 2 - 0.5, -(rows // 2) - 0.5, rows - rows // 2 - 0.5)
    shown = axes.imshow(image, cmap="magma", extent=extent, origin="lower", interpolation="nearest", aspect="equal")
    figure.colorbar(shown, ax=axes, label="magnitude (dB)")
    axes.set(title=f"The magnitude spectrum of {rows} x {columns}, zero frequency in the middle",
             xlabel="horizontal frequency (cycles per width)", ylabel="vertical frequency (cycles per height)")
    return figure


def read_tables(text, fail):
    """The description and the tables of `text`, each a list of rows of
    numbers (the columns after the row number, the hertz left out), with
    what their columns hold."""
    lines = text.replace("\r\n", "\n").split("\n")
    if lines[-1] != "":
        fail(len(lines), lines[-1], "a line end (LF or CR LF) after the last line")
    lines.pop()
    description, number = read_description(lines, fail)
    tables = []
    while number < len(lines):
        header = lines[number]
        kind = HEADERS.get(header.replace("\thertz", "").replace(",hertz", ""))
        if kind is None:
            fail(number + 1, header, "the header of a table: " + " or ".join(map(repr, HEADERS)))
        separator = "," if "," in header else None
        width = 1 if kind == "real" else 2
        rows = []
        number += 1
        while number < len(lines) and lines[number] != "":
            line = lines[number]
            parts = line.split(separator)
            try:
                if int(parts[0]) != len(rows) or len(parts) not in (width + 1, width + 2):
                    raise ValueError
                row = [float(part) for part in parts[1:width + 1]]
                if not all(math.isfinite(value) for value in row):
                    raise ValueError
            except ValueError:
                fail(number + 1, line, f"row {len(rows)} of table {len(tables) + 1}: its number and "
                     f"{width} finite value{'s' if width > 1 else ''}")
            rows.append(row)
            number += 1
        if not rows:
            fail(number + 1, lines[number] if number < len(lines) else "", f"row 0 of table {len(tables) + 1}")
        tables.append((kind, rows))
        number += 1  # the blank line
    check_shapes(description, tables, fail)
    return description, tables


def check_shapes(description, tables, fail):
    """The tables' count and rows against what the description says; a
    ValueError that says what was expected where they differ."""
    def refuse(what):
        raise ValueError(f"the tables: expected {what}")
    if not tables:
        refuse("a table after the comment lines")
    real = description.real_size
    bins = real // 2 + 1 if real else len(tables[-1][1])
    if description.frames is not None:
        if len(tables) != description.frames:
            refuse(f"{description.frames} tables, one a frame, not {len(tables)}")
        if any(len(rows) != bins for _, rows in tables):
            refuse(f"frames of {bins} rows each")
    elif len(tables) == 3:
        if tables[0][0] != "real" or len(tables[0][1]) != real:
            refuse(f"a signal of {real} real samples first, of three tables")
    elif len(tables) != 1:
        refuse(f"one table, or the signal, the spectrum and the polar form, not {len(tables)}")
    if real and any(len(rows) != bins for _, rows in tables if _ != "real"):
        refuse(f"{bins} rows of the one-sided spectrum of {real} real samples")


def polar(kind, rows):
    """Magnitudes and phases of a table of complex values or of polar ones."""
    if kind == "polar":
        return [row[0] for row in rows], [row[1] for row in rows]
    return [math.hypot(re_, im) for re_, im in rows], [math.atan2(im, re_) for re_, im in rows]


def decibels(magnitudes, peak):
    floor = (20 * math.log10(peak) if peak > 0 else 0) - DYNAMIC_RANGE_DB
    return [max(20 * math.log10(m), floor) if m > 0 else floor for m in magnitudes]


def draw_one_sided(description, tables, figure_size, decibels_wanted):
    """The figure of a one-sided spectrum: the signal where there is one,
    the magnitude and the phase against hertz (or the bin)."""
    import matplotlib.pyplot as plt
    rate, size = description.sample_rate, description.real_size
    signal = tables[0][1] if len(tables) == 3 else None
    kind, rows = tables[-1] if len(tables) == 3 else tables[0]
    magnitude, phase = polar(kind, rows)
    if decibels_wanted:
        magnitude = decibels(magnitude, max(magnitude))
    scale = rate / size if rate else 1
    bins = [k * scale for k in range(len(rows))]
    panels = 3 if signal is not None else 2
    figure, axes = plt.subplots(panels, 1, figsize=figure_size(panels), constrained_layout=True)
    if signal is not None:
        times = [n / rate if rate else n for n in range(len(signal))]
        axes[0].plot(times, [row[0] for row in signal], linewidth=0.8)
        axes[0].set(title=f"The signal, {size} real samples", xlabel="time (s)" if rate else "sample number",
                    ylabel="value")
    frequency = "frequency (Hz)" if rate else "frequency bin"
    axes[-2].plot(bins, magnitude, linewidth=0.8)
    axes[-2].set(title=f"The one-sided magnitude spectrum, {len(rows)} bins", xlabel=frequency,
                 ylabel="magnitude (dB)" if decibels_wanted else "magnitude")
    axes[-1].plot(bins, phase, linewidth=0.8)
    axes[-1].set_yticks([-math.pi, 0, math.pi], ["\u2212\u03c0", "0", "\u03c0"])
    axes[-1].set(title="The phase", xlabel=frequency, ylabel="phase (radians)")
    for each in axes:
        each.grid(True, alpha=0.3)
    for each in axes[-2:]:
        each.set_xlim(0, bins[-1] if len(bins) > 1 else 1)
    return figure


def pooled(image):
    """The image with at most MOST_CELLS cells along each axis, each the
    greatest of the block of cells it stands for; and the blocks' sizes."""
    import numpy
    steps = [max(1, -(-length // most)) for length, most in zip(image.shape, MOST_CELLS)]
    for axis, step in enumerate(steps):
        if step > 1:
            length = image.shape[axis]
            padded = -(-length // step) * step
            pad = [(0, 0), (0, 0)]
            pad[axis] = (0, padded - length)
            image = numpy.pad(image, pad, constant_values=-numpy.inf)
            shape = list(image.shape)
            shape[axis:axis + 1] = [padded // step, step]
            image = image.reshape(shape).max(axis=axis + 1)
    return image, steps


def draw_spectrogram(description, tables, figure_size, log_frequency=False, frequency_range=None):
    """The figure of the frames: time across, frequency up, the magnitude in
    decibels as colour."""
    import numpy
    import matplotlib.pyplot as plt
    rate, hop = description.sample_rate, description.hop
    magnitudes = numpy.array([polar(kind, rows)[0] for kind, rows in tables])
    peak = magnitudes.max()
    floor = (20 * math.log10(peak) if peak > 0 else 0) - DYNAMIC_RANGE_DB
    with numpy.errstate(divide="ignore"):
        image = numpy.maximum(20 * numpy.log10(magnitudes), floor)
    image, (frame_step, bin_step) = pooled(image)
    size = description.real_size or magnitudes.shape[1]
    bin_scale = rate / size if rate else 1
    time_scale = hop / rate if rate else hop
    # Cell edges: frame f from f * H samples; bin k centred on its frequency.
    times = numpy.arange(image.shape[0] + 1) * frame_step * time_scale
    frequencies = (numpy.arange(image.shape[1] + 1) * bin_step - 0.5) * bin_scale
    frequencies = numpy.minimum(frequencies, (magnitudes.shape[1] - 0.5) * bin_scale)
    if log_frequency:
        # Bin 0 has no place on a logarithmic axis: the lowest edge is half
        # of bin 1's frequency.
        frequencies[0] = max(frequencies[0], 0.5 * bin_scale)
        frequencies = numpy.maximum(frequencies, 0.5 * bin_scale)
    figure, axes = plt.subplots(1, 1, figsize=figure_size(1), constrained_layout=True)
    mesh = axes.pcolormesh(times, frequencies, image.T, shading="flat", cmap="magma")
    figure.colorbar(mesh, ax=axes, label="magnitude (dB)")
    if log_frequency:
        axes.set_yscale("log")
    if frequency_range is not None:
        axes.set_ylim(*frequency_range)
    axes.set(title=f"{len(tables)} frames of {size} samples, every {hop}",
             xlabel="time (s)" if rate else "sample number",
             ylabel="frequency (Hz)" if rate else "frequency bin")
    return figure
