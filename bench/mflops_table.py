#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs fft_bench and prints its figures as a markdown table.

Every case runs R times, the repetitions of all cases interleaved at random so
that a slow moment of the machine does not fall on one library alone. The
table gives the median of each case's repetitions: mflops = 5 N log2 N / time
in microseconds, the engine's ratios to each peer, and the engine's cycles per
butterfly at the core clock that fft_bench measured, and the time of a
transform through a plan of the caller's (fft_with_plan) over that through
the process-wide plan (fft). N = 1 is the engine's fixed cost of a call, in
ns. The processor and its clock head the table.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import threading
import time

PEERS = [("fftw_estimate", "FFTW_ESTIMATE"), ("fftw_measure", "FFTW_MEASURE"), ("kiss", "KissFFT")]


def fail(message):
    print(f"mflops_table.py: {message}", file=sys.stderr)
    sys.exit(1)


def run_with_progress(command, seconds_hint):
    """Runs the benchmark, saying on stderr every few seconds that it still runs."""
    started = time.monotonic()
    done = threading.Event()

    def tick():
        while not done.wait(5):
            elapsed = time.monotonic() - started
            print(f"mflops_table.py: benchmark running, {elapsed:.0f} s of about {seconds_hint:.0f} s",
                  file=sys.stderr, flush=True)

    ticker = threading.Thread(target=tick, daemon=True)
    ticker.start()
    try:
        run = subprocess.run(command, capture_output=True, text=True)
    finally:
        done.set()
    if run.returncode != 0:
        last = (run.stderr.strip().splitlines() or ["no message"])[-1]
        fail(f"{command[0]} exited with status {run.returncode}: {last}")
    return run.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0],
                                     epilog="Example: bench/mflops_table.py build/bench/fft_bench")
    # The program is checked after parsing, so that a mistyped option is
    # reported as such.
    parser.add_argument("bench", nargs="?", help="the fft_bench executable of a build")
    parser.add_argument("--repetitions", type=int, default=7,
                        help="runs of every case, interleaved at random (default 7)")
    parser.add_argument("--min-time", type=float, default=0.05,
                        help="seconds each run of a case lasts at least (default 0.05)")
    args = parser.parse_args()
    if args.bench is None:
        parser.error("name the fft_bench executable of a build (build/bench/fft_bench)")

    if not os.path.isfile(args.bench) or not os.access(args.bench, os.X_OK):
        fail(f"{args.bench} is not an executable file; build the target fftdemo_fft_bench first")
    if args.repetitions < 1 or args.min_time <= 0:
        fail("--repetitions must be at least 1 and --min-time above 0")

    cases = 5 * 16
    hint = cases * args.repetitions * (2 * args.min_time + 0.04) + 5
    output = run_with_progress(
        [args.bench, "--benchmark_format=json",
         f"--benchmark_repetitions={args.repetitions}",
         "--benchmark_enable_random_interleaving=true",
         f"--benchmark_min_time={args.min_time}"], hint)
    try:
        report = json.loads(output)
    except json.JSONDecodeError:
        fail(f"{args.bench} did not write the JSON report that was asked for")

    figures = {}
    for case in report["benchmarks"]:
        if case.get("run_type") != "iteration" or "error_occurred" in case:
            continue
        library, log2_n = case["run_name"].split("/")[:2]
        figures.setdefault((library, int(log2_n)), []).append((case["mflops"], case["ns"]))

    def median(key, index):
        return statistics.median(value[index] for value in figures[key])

    context = report["context"]
    ghz = float(context.get("core_clock_ghz", "0"))
    print(f"Processor: {context.get('processor', 'unknown')}; core clock {ghz:.2f} GHz "
          f"(dependent additions); engine kernel: {context.get('engine_kernel', '?')}.")
    print(f"Median of {args.repetitions} interleaved repetitions; "
          "mflops = 5 N log2 N / µs; cycles per butterfly = time × clock / (N/2 log2 N).")
    if ("engine", 0) in figures:
        print(f"Fixed cost of a call (N = 1): engine {median(('engine', 0), 1):.1f} ns "
              f"(own plan {median(('engine_own_plan', 0), 1):.1f} ns), "
              f"FFTW_MEASURE {median(('fftw_measure', 0), 1):.1f} ns.")
    print()
    header = (["N", "engine"] + [name for _, name in PEERS] +
              [f"engine / {name}" for _, name in PEERS] +
              ["engine cycles / butterfly", "own plan / process-wide, time"])
    print("| " + " | ".join(header) + " |")
    print("|" + "|".join("---:" for _ in header) + "|")
    for log2_n in sorted(k for (library, k) in figures if library == "engine" and k > 0):
        engine = median(("engine", log2_n), 0)
        peers = [median((key, log2_n), 0) for key, _ in PEERS]
        n = 1 << log2_n
        cycles = median(("engine", log2_n), 1) * ghz / (n / 2 * log2_n)
        row = [str(n), f"{engine:.0f}"] + [f"{p:.0f}" for p in peers]
        own_plan = median(("engine_own_plan", log2_n), 1) / median(("engine", log2_n), 1)
        row += [f"{engine / p:.2f}" for p in peers] + [f"{cycles:.2f}", f"{own_plan:.2f}"]
        print("| " + " | ".join(row) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
