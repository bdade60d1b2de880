# SPDX-License-Identifier: MIT
"""One-sided spectra, spectrograms and 2-D spectra, as plot_tables.py draws
them, from what tables.py reads of fftdemo-transform's output ("# real N",
"# frames F hop H", "# shape R,C"): its description and its tables, or its
array."""
import math

# Below the peak, the floor of the decibels.
DYNAMIC_RANGE_DB = 120
# The most cells of a spectrogram's picture along each axis: beyond, the
# greatest magnitude of each block of cells is drawn.
MOST_CELLS = (1800, 1000)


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


def polar(table):
    """Magnitudes and phases of a table of complex values or of polar ones."""
    if table.kind == "polar":
        return [row[0] for row in table.rows], [row[1] for row in table.rows]
    return [math.hypot(re_, im) for re_, im in table.rows], [math.atan2(im, re_) for re_, im in table.rows]


def decibels(magnitudes, peak):
    floor = (20 * math.log10(peak) if peak > 0 else 0) - DYNAMIC_RANGE_DB
    return [max(20 * math.log10(m), floor) if m > 0 else floor for m in magnitudes]


def draw_one_sided(description, tables, figure_size, decibels_wanted):
    """The figure of a one-sided spectrum: the signal where there is one,
    the magnitude and the phase against hertz (or the bin)."""
    import matplotlib.pyplot as plt
    rate, size = description.sample_rate, description.real_size
    signal = tables[0].rows if len(tables) == 3 else None
    spectrum = tables[-1]
    rows = spectrum.rows
    magnitude, phase = polar(spectrum)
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
    magnitudes = numpy.array([polar(table)[0] for table in tables])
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
