#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Times fftdemo's Python module beside numpy.fft, and its scipy.fft backend
beside scipy.fft's own, call for call, at lengths of every kind.

For each length (1-D: fft and rfft; 2-D shapes such as 480x640: fft2 and
rfft2) it times the peer's call and fftdemo's on the same array, in turns,
ROUNDS rounds of as many calls as fill about 0.05 s, after a first call of
each that makes the plan, and prints the peer's time over fftdemo's: the
median of the rounds' ratios, with the least and the greatest. The backend
is timed inside scipy.fft.set_backend(fftdemo.scipy_backend), workers=1 on
both sides.

Example: PYTHONPATH=build/python taskset -c 5 bench/faces_python.py --sizes 1000,44100 --shapes 480x640
"""
import argparse
import contextlib
import importlib.util
import sys
import time

from tool_bench import median, processor

# The table of lengths of the every-length benchmarks (docs/benchmarks.md),
# and images.
SIZES = (12, 60, 100, 240, 360, 480, 1000, 44100, 1000000, 3 ** 13, 5 ** 8, 17, 101, 1009, 10007, 65537, 1000003)
SHAPES = ((480, 640), (1080, 1920))


def per_call(function, data, calls, within=contextlib.nullcontext):
    with within():
        start = time.perf_counter()
        for _ in range(calls):
            function(data)
        return (time.perf_counter() - start) / calls


def ratio(theirs, ours, data, rounds, within=contextlib.nullcontext):
    """The median, least and greatest of the rounds' time of theirs over ours
    (ours run inside `within`)."""
    theirs(data)
    with within():
        ours(data)
    once = per_call(theirs, data, 1)
    calls = max(1, min(100000, int(0.05 / max(once, 1e-7))))
    times = {theirs: [], ours: []}
    for _ in range(rounds):
        times[theirs].append(per_call(theirs, data, calls))
        times[ours].append(per_call(ours, data, calls, within))
    ratios = sorted(a / b for a, b in zip(times[theirs], times[ours]))
    return median(ratios), ratios[0], ratios[-1]


def shown(values):
    middle, least, most = values
    return f"{middle:5.2f} ({least:.2f}-{most:.2f})"


def shape_of(text):
    try:
        return tuple(int(part) for part in text.split("x"))
    except ValueError:
        raise argparse.ArgumentTypeError(f"a shape is dims joined by x, such as 480x640, not '{text}'")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sizes", type=lambda t: [int(n) for n in t.split(",") if n], default=list(SIZES),
                        help="1-D lengths, comma-separated (the every-length table)")
    parser.add_argument("--shapes", type=lambda t: [shape_of(s) for s in t.split(",") if s],
                        default=list(SHAPES), help="2-D shapes, comma-separated (480x640,1080x1920)")
    parser.add_argument("--rounds", type=int, default=7, help="rounds of each (7)")
    options = parser.parse_args()
    for module, how in (("numpy", "apt-get install python3-numpy"), ("scipy", "apt-get install python3-scipy"),
                        ("fftdemo", "PYTHONPATH=build/python")):
        if importlib.util.find_spec(module) is None:
            sys.exit(f"faces_python: {sys.executable} cannot import {module} ({how})")
    import numpy
    import scipy
    import scipy.fft
    import fftdemo

    print(f"# {processor()}, fftdemo {fftdemo.__version__} ({fftdemo.kernel()} kernel), numpy {numpy.__version__}, "
          f"scipy {scipy.__version__}; the peer's time over fftdemo's, one worker")
    print(f"{'N':>11} {'fft/numpy':>17} {'rfft/numpy':>17} {'fft/scipy':>17} {'rfft/scipy':>17}", flush=True)
    random = numpy.random.default_rng(1)

    def backend():
        # fftdemo alone: a call that it handed on would fail.
        return scipy.fft.set_backend(fftdemo.scipy_backend, only=True)

    def scipys(name, axes):
        function = getattr(scipy.fft, name)
        return (lambda x: function(x, axes=axes, workers=1)) if axes else (lambda x: function(x, workers=1))

    cases = [(str(n), (n,), ("fft", "rfft"), None) for n in options.sizes]
    cases += [("x".join(map(str, shape)), shape, ("fft2", "rfft2"), (-2, -1)) for shape in options.shapes]
    for name, shape, (complex_name, real_name), axes in cases:
        complex_data = random.standard_normal(shape) + 1j * random.standard_normal(shape)
        real_data = random.standard_normal(shape)
        columns = [f"{name:>11}"]
        for data, function in ((complex_data, complex_name), (real_data, real_name)):
            columns.append(shown(ratio(getattr(numpy.fft, function), getattr(fftdemo, function), data,
                                       options.rounds)))
        for data, function in ((complex_data, complex_name), (real_data, real_name)):
            call = scipys(function, axes)
            columns.append(shown(ratio(call, lambda x, call=call: call(x), data, options.rounds, backend)))
        print(" ".join(columns), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
