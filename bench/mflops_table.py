#!/usr/bin/env python3
"""Runs fft_bench and prints its figures as a markdown table.

Usage: bench/mflops_table.py PATH/TO/fft_bench [--repetitions R] [--min-time S]

Every case runs R times, the repetitions of all cases interleaved at random so
that a slow moment of the machine does not fall on one library alone; the
table shows the best of them (mflops = 5 N log2 N / time in microseconds), and
the engine's ratio to each peer.
"""
import argparse
import json
import platform
import subprocess
import sys

PEERS = [("fftw_estimate", "FFTW_ESTIMATE"), ("fftw_measure", "FFTW_MEASURE"), ("kiss", "KissFFT")]


def cpu_name():
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown processor"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bench")
    parser.add_argument("--repetitions", type=int, default=10)
    parser.add_argument("--min-time", type=float, default=0.05)
    args = parser.parse_args()

    run = subprocess.run(
        [args.bench, "--benchmark_format=json",
         f"--benchmark_repetitions={args.repetitions}",
         "--benchmark_enable_random_interleaving=true",
         f"--benchmark_min_time={args.min_time}"],
        check=True, capture_output=True, text=True)
    report = json.loads(run.stdout)

    best = {}
    for case in report["benchmarks"]:
        if case.get("run_type") != "iteration":
            continue
        library, log2_n = case["run_name"].split("/")
        key = (library, int(log2_n))
        best[key] = max(best.get(key, 0.0), case["mflops"])

    context = report["context"]
    print(f"Machine: {cpu_name()}, {context['num_cpus']} cores at {context['mhz_per_cpu']} MHz; "
          f"best of {args.repetitions} interleaved repetitions; mflops = 5 N log2 N / µs.")
    print()
    header = ["N", "engine"] + [name for _, name in PEERS] + [f"engine / {name}" for _, name in PEERS]
    print("| " + " | ".join(header) + " |")
    print("|" + "|".join("---:" for _ in header) + "|")
    sizes = sorted({log2_n for (library, log2_n) in best if library == "engine"})
    for log2_n in sizes:
        engine = best[("engine", log2_n)]
        peers = [best[(key, log2_n)] for key, _ in PEERS]
        row = [str(1 << log2_n), f"{engine:.0f}"] + [f"{p:.0f}" for p in peers]
        row += [f"{engine / p:.2f}" for p in peers]
        print("| " + " | ".join(row) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
