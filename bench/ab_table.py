#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Times the engine of two builds side by side and prints their ratio per size.

Runs the fft_bench of build A and of build B in turns, round after round (the
order alternating), each run timing the engine's transform at every size from
2 to 32768 (the `engine` cases), pinned to one core. The table gives, per
size, the median time of each build, the median of the rounds' ratios B / A,
and the spread of those ratios (their lowest and highest quartile), which is
the noise the run measured: a ratio is a change only where it stands outside
that spread.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys


def fail(message):
    print(f"ab_table.py: {message}", file=sys.stderr)
    sys.exit(1)


def run(bench, core, min_time, cases):
    command = [bench, "--benchmark_format=json", f"--benchmark_filter=^{cases}/([1-9]|1[0-5])/",
               f"--benchmark_min_time={min_time}"]
    if core is not None:
        command = ["taskset", "-c", str(core)] + command
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        last = (result.stderr.strip().splitlines() or ["no message"])[-1]
        fail(f"{bench} exited with status {result.returncode}: {last}")
    try:
        report = json.loads(result.stdout)
    except json.JSONDecodeError:
        fail(f"{bench} did not write the JSON report that was asked for")
    times = {}
    for case in report["benchmarks"]:
        if "error_occurred" in case:
            fail(f"{bench}: {case['run_name']}: {case.get('error_message', 'failed')}")
        times[int(case["run_name"].split("/")[1])] = case["ns"]
    return times, report["context"].get("processor", "unknown processor")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0],
                                     epilog="Example: bench/ab_table.py /tmp/before/bench/fft_bench "
                                            "build/bench/fft_bench")
    # The programs are checked after parsing, so that a mistyped option is
    # reported as such.
    parser.add_argument("a", nargs="?", help="fft_bench of the build before (A)")
    parser.add_argument("b", nargs="?", help="fft_bench of the build after (B)")
    parser.add_argument("--rounds", type=int, default=15, help="runs of each build (default 15)")
    parser.add_argument("--min-time", type=float, default=0.05,
                        help="seconds each size lasts at least in a run (default 0.05)")
    parser.add_argument("--core", type=int, default=2, help="the core to pin to (default 2; -1: none)")
    parser.add_argument("--cases", default="engine", help="the benchmark's cases to time (default engine)")
    args = parser.parse_args()
    if args.b is None:
        parser.error("name two fft_bench programs, A and B")

    for bench in (args.a, args.b):
        if not os.path.isfile(bench) or not os.access(bench, os.X_OK):
            fail(f"{bench} is not an executable file; build the target fftdemo_fft_bench first")
    if args.rounds < 1 or args.min_time <= 0:
        fail("--rounds must be at least 1 and --min-time above 0")
    core = None if args.core < 0 else args.core
    if core is not None and shutil.which("taskset") is None:
        fail("taskset is missing (package util-linux); or give --core -1")

    runs = {"a": [], "b": []}
    processor = ""
    for round_number in range(args.rounds):
        order = ("a", "b") if round_number % 2 == 0 else ("b", "a")
        for which in order:
            times, processor = run(getattr(args, which), core, args.min_time, args.cases)
            runs[which].append(times)
        print(f"ab_table.py: round {round_number + 1} of {args.rounds}", file=sys.stderr, flush=True)

    print(f"Processor: {processor}; {args.rounds} rounds, A and B in turns"
          + (f", pinned to core {core}." if core is not None else "."))
    print()
    print("| N | A ns | B ns | B / A | spread of B / A |")
    print("|---:|---:|---:|---:|---|")
    for log2_n in sorted(runs["a"][0]):
        a = [times[log2_n] for times in runs["a"]]
        b = [times[log2_n] for times in runs["b"]]
        ratios = sorted(y / x for x, y in zip(a, b))
        quartiles = statistics.quantiles(ratios, n=4) if len(ratios) > 1 else [ratios[0]] * 3
        print(f"| {1 << log2_n} | {statistics.median(a):.1f} | {statistics.median(b):.1f} | "
              f"{statistics.median(ratios):.3f} | {quartiles[0]:.3f} to {quartiles[2]:.3f} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
