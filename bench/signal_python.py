#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Times scipy.signal's fftconvolve, spectrogram and welch with fftdemo's
scipy.fft backend beside scipy's own, on one signal, frame length by frame
length.

For each frame length it times fftconvolve of the signal with a filter of
that many points, and spectrogram and welch with frames of that many
samples (a hann window, half of them overlapping, scipy's defaults), in
turns, ROUNDS rounds, the backend set (scipy.fft.set_backend) around
fftdemo's rounds; and prints scipy's time over the backend's, the median of
the rounds' ratios with the least and the greatest, and how many of the
calls' transforms reached fftdemo (every one of them should).

--dtype float32 makes the signal and the filter float32, which scipy.signal
keeps single and the backend takes to fftdemo's single precision.

Example: PYTHONPATH=build/python taskset -c 5 bench/signal_python.py --samples 1048576 --frames 256,1000,1024
"""
import argparse
import importlib.util
import sys
import time

from tool_bench import median, processor


def timed(function, within):
    with within():
        start = time.perf_counter()
        function()
        return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--samples", type=int, default=1 << 20, help="the signal's samples (2^20)")
    parser.add_argument("--frames", type=lambda t: [int(n) for n in t.split(",") if n], default=[256, 1000, 1024],
                        help="frame and filter lengths, comma-separated (256,1000,1024)")
    parser.add_argument("--rounds", type=int, default=7, help="rounds of each (7)")
    parser.add_argument("--dtype", choices=("float64", "float32"), default="float64",
                        help="the signal's dtype (float64)")
    options = parser.parse_args()
    for module, how in (("numpy", "apt-get install python3-numpy"), ("scipy", "apt-get install python3-scipy"),
                        ("fftdemo", "PYTHONPATH=build/python")):
        if importlib.util.find_spec(module) is None:
            sys.exit(f"signal_python: {sys.executable} cannot import {module} ({how})")
    import contextlib
    import numpy
    import scipy
    import scipy.fft
    import scipy.signal
    import fftdemo
    import fftdemo.scipy_backend as backend

    calls = {"taken": 0, "handed on": 0}
    original = backend.__ua_function__

    def counted(method, args, kwargs):
        result = original(method, args, kwargs)
        calls["handed on" if result is NotImplemented else "taken"] += 1
        return result

    backend.__ua_function__ = counted

    def with_fftdemo():
        return scipy.fft.set_backend(backend)

    print(f"# {processor()}, fftdemo {fftdemo.__version__} ({fftdemo.kernel()} kernel), scipy {scipy.__version__}, "
          f"numpy {numpy.__version__}; {options.samples} samples of {options.dtype}; scipy's time over the backend's, "
          f"one worker")
    print(f"{'frames':>7} {'fftconvolve':>17} {'spectrogram':>17} {'welch':>17}   transforms to fftdemo", flush=True)
    random = numpy.random.default_rng(1)
    signal = random.standard_normal(options.samples).astype(options.dtype)
    for frames in options.frames:
        taps = random.standard_normal(frames).astype(options.dtype)
        work = {
            "fftconvolve": lambda: scipy.signal.fftconvolve(signal, taps),
            "spectrogram": lambda: scipy.signal.spectrogram(signal, nperseg=frames),
            "welch": lambda: scipy.signal.welch(signal, nperseg=frames),
        }
        columns = [f"{frames:>7}"]
        calls.update(taken=0)
        calls["handed on"] = 0
        for function in work.values():
            function()
            with with_fftdemo():
                function()
            ratios = []
            for _ in range(options.rounds):
                theirs = timed(function, contextlib.nullcontext)
                ours = timed(function, with_fftdemo)
                ratios.append(theirs / ours)
            ratios.sort()
            columns.append(f"{median(ratios):5.2f} ({ratios[0]:.2f}-{ratios[-1]:.2f})")
        columns.append(f"  {calls['taken']} taken, {calls['handed on']} handed on")
        print(" ".join(columns), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
