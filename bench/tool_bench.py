#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Times fftdemo-transform beside numpy on the same text file: parse, transform, format.

For each size (default 2^20 and 2^24 samples) it writes a file of random
samples, one "re im" line each in 17 significant digits, then times, in
turns, fftdemo-transform --format csv (its own --timings: reading, the
transform, writing) and numpy's loadtxt, numpy.fft.fft and savetxt
(index,re,im with %.17g, which reads back to the same doubles) on that file,
and prints the medians and numpy's time over the tool's for each step.

Example: bench/tool_bench.py build/fftdemo-transform
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

TIMINGS = re.compile(r"read ([\d.]+) s, transform ([\d.]+) s, write ([\d.]+) s")


def processor():
    try:
        with open("/proc/cpuinfo") as info:
            fields = {}
            for line in info:
                if ":" in line:
                    key, value = line.split(":", 1)
                    fields.setdefault(key.strip(), value)
        return (f"{fields['model name'].strip()}, family {fields['cpu family'].strip()} "
                f"model {fields['model'].strip()}")
    except (OSError, KeyError):
        return "an unknown processor"


def median(values):
    return sorted(values)[len(values) // 2]


def time_tool(tool, source, target):
    run = subprocess.run([tool, "--timings", "--format", "csv", "-o", target, source],
                         capture_output=True, text=True)
    match = TIMINGS.search(run.stderr)
    if run.returncode != 0 or not match:
        raise RuntimeError(f"{tool} failed: {run.stderr.strip()}")
    return tuple(float(part) for part in match.groups())


def time_numpy(numpy, source, target):
    start = time.perf_counter()
    samples = numpy.loadtxt(source)
    parsed = time.perf_counter()
    spectrum = numpy.fft.fft(samples[:, 0] + 1j * samples[:, 1])
    transformed = time.perf_counter()
    rows = numpy.column_stack((numpy.arange(len(spectrum)), spectrum.real, spectrum.imag))
    numpy.savetxt(target, rows, fmt=("%d", "%.17g", "%.17g"), delimiter=",", header="index,re,im",
                  comments="")
    written = time.perf_counter()
    return parsed - start, transformed - parsed, written - transformed


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0],
                                     epilog="Example: bench/tool_bench.py build/fftdemo-transform")
    # The program is checked after parsing, so that a mistyped option is
    # reported as such.
    parser.add_argument("tool", nargs="?", help="the fftdemo-transform to time")
    parser.add_argument("--sizes", default="20,24", help="log2 sizes, comma-separated (default 20,24)")
    parser.add_argument("--rounds", type=int, default=3, help="rounds of each (default 3)")
    args = parser.parse_args(argv)
    if args.tool is None:
        parser.error("name the fftdemo-transform to time (build/fftdemo-transform)")
    if not (os.path.isfile(args.tool) and os.access(args.tool, os.X_OK)):
        print(f"tool_bench.py: {args.tool} is not an executable fftdemo-transform", file=sys.stderr)
        return 2
    try:
        import numpy
    except ImportError:
        print("tool_bench.py: numpy is missing: apt-get install python3-numpy", file=sys.stderr)
        return 1
    try:
        sizes = [int(size) for size in args.sizes.split(",")]
    except ValueError:
        print(f"tool_bench.py: --sizes {args.sizes}: log2 sizes such as 20,24", file=sys.stderr)
        return 2

    print(f"# {processor()}; numpy {numpy.__version__}; medians of {args.rounds} rounds, seconds")
    print("| N | step | fftdemo-transform | numpy | numpy / fftdemo-transform |")
    print("|---|---|---:|---:|---:|")
    with tempfile.TemporaryDirectory() as folder:
        for log2 in sizes:
            size = 1 << log2
            source = os.path.join(folder, "samples.txt")
            print(f"tool_bench.py: writing 2^{log2} samples", file=sys.stderr)
            random = numpy.random.default_rng(log2)
            numpy.savetxt(source, random.uniform(-1, 1, (size, 2)), fmt="%.17g")
            tool_times, numpy_times = [], []
            for round_ in range(args.rounds):
                print(f"tool_bench.py: 2^{log2} samples, round {round_ + 1} of {args.rounds}", file=sys.stderr)
                tool_times.append(time_tool(args.tool, source, os.path.join(folder, "tool.csv")))
                numpy_times.append(time_numpy(numpy, source, os.path.join(folder, "numpy.csv")))
            for index, step in enumerate(("parse", "transform", "format")):
                ours = median([times[index] for times in tool_times])
                theirs = median([times[index] for times in numpy_times])
                print(f"| 2^{log2} | {step} | {ours:.3f} | {theirs:.3f} | {theirs / ours:.1f} |")
            sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
