#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Times fftdemo's Python module beside numpy.fft, call for call: fft and rfft.

For each power of two from 2^FROM to 2^TO it times numpy.fft.fft and
fftdemo.fft on the same complex128 array (and rfft on float64), in turns,
ROUNDS rounds of as many calls as fill about 0.1 s, after a first call
that makes fftdemo's plan of the size, and prints each one's
median time per call and numpy's time over fftdemo's: the median of the
rounds' ratios, with the least and the greatest.

Example: PYTHONPATH=build/python bench/python_bench.py --from 6 --to 22
"""
import argparse
import importlib.util
import sys
import time

from tool_bench import median, processor


def per_call(function, data, calls):
    start = time.perf_counter()
    for _ in range(calls):
        function(data)
    return (time.perf_counter() - start) / calls


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--from", dest="first", type=int, default=6, help="the smallest size's log2 (6)")
    parser.add_argument("--to", dest="last", type=int, default=22, help="the largest size's log2 (22)")
    parser.add_argument("--rounds", type=int, default=7, help="rounds of each (7)")
    parser.add_argument("--workers", type=int, default=1, help="fftdemo's workers (1; numpy has one)")
    options = parser.parse_args()
    for module in ("numpy", "fftdemo"):
        if importlib.util.find_spec(module) is None:
            sys.exit(f"python_bench: {sys.executable} cannot import {module} "
                     "(numpy: apt-get install python3-numpy; fftdemo: PYTHONPATH=build/python)")
    import numpy
    import fftdemo

    print(f"# {processor()}, fftdemo {fftdemo.__version__} ({fftdemo.kernel()} kernel, "
          f"workers {options.workers}), numpy {numpy.__version__}")
    print(f"{'N':>8} {'numpy fft':>11} {'fftdemo':>11} {'ratio':>17}   {'numpy rfft':>11} {'fftdemo':>11} {'ratio':>17}")
    random = numpy.random.default_rng(1)
    for log2 in range(options.first, options.last + 1):
        n = 1 << log2
        complex_data = random.standard_normal(n) + 1j * random.standard_normal(n)
        real_data = random.standard_normal(n)
        columns = [f"{'2^' + str(log2):>8}"]
        for data, theirs, ours in ((complex_data, numpy.fft.fft, fftdemo.fft),
                                   (real_data, numpy.fft.rfft, fftdemo.rfft)):
            def own(x, ours=ours):
                return ours(x, workers=options.workers)
            own(data)  # the plan, made at the first call and kept
            once = per_call(theirs, data, 1)
            calls = max(1, min(100000, int(0.05 / max(once, 1e-7))))
            times = {theirs: [], own: []}
            for _ in range(options.rounds):
                for function in (theirs, own):
                    times[function].append(per_call(function, data, calls))
            ratios = sorted(a / b for a, b in zip(times[theirs], times[own]))
            columns.append(f"{median(times[theirs]) * 1e6:9.2f}us {median(times[own]) * 1e6:9.2f}us "
                           f"{median(ratios):5.2f} ({ratios[0]:.2f}-{ratios[-1]:.2f})")
        print(" ".join(columns[:1]) + " " + "   ".join(columns[1:]), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
