#!/usr/bin/env bash
# Times whole runs of fftdemo against the floor that process start-up sets, a
# static C program that writes the same bytes with one call. The two are timed
# by hyperfine in several rounds, taking turns, so that a slow spell of the
# machine falls on both; the ratio is that of the medians of all runs.
# Usage: bench/startup.sh [BUILD_DIR] [ROUNDS] [RUNS_PER_ROUND]
set -euo pipefail
build=${1:-build}
rounds=${2:-6}
runs=${3:-1000}
cmp -s <("$build/fftdemo") <("$build/bench/output_floor") || {
    echo "fftdemo and output_floor do not write the same bytes" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for round in $(seq "$rounds"); do
    if [ $((round % 2)) -eq 1 ]; then order=("$build/fftdemo" "$build/bench/output_floor")
    else order=("$build/bench/output_floor" "$build/fftdemo"); fi
    hyperfine -N --style none --warmup 100 --runs "$runs" --export-json "$work/$round.json" \
        "${order[@]}" >/dev/null 2>>"$work/warnings"
done
python3 - "$work" "$build" <<'PY'
import glob, json, statistics, sys
work, build = sys.argv[1], sys.argv[2]
times = {}
for path in glob.glob(f"{work}/*.json"):
    for result in json.load(open(path))["results"]:
        times.setdefault(result["command"], []).extend(result["times"])
demo = times[f"{build}/fftdemo"]
floor = times[f"{build}/bench/output_floor"]
def describe(name, t):
    print(f"{name:>14}: median {statistics.median(t) * 1e6:6.0f} µs, mean {statistics.mean(t) * 1e6:6.0f} µs,"
          f" fastest {min(t) * 1e6:6.0f} µs over {len(t)} runs")
describe("fftdemo", demo)
describe("floor", floor)
print(f"fftdemo / floor: {statistics.median(demo) / statistics.median(floor):.2f} (medians), "
      f"{statistics.mean(demo) / statistics.mean(floor):.2f} (means)")
PY
