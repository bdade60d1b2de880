#!/usr/bin/env bash
# Times whole runs of fftdemo against the floor that process start-up sets, a
# static C program that writes the same bytes with one call. The two are timed
# by hyperfine in many short rounds, back to back and taking turns to go
# first. A slow spell of a shared machine lasts longer than a round, so the
# figure to trust is the median over the rounds of each round's ratio of
# medians; the medians of all runs are shown too.
# Usage: bench/startup.sh [BUILD_DIR] [ROUNDS] [RUNS_PER_ROUND]
set -euo pipefail
build=${1:-build}
rounds=${2:-30}
runs=${3:-200}
cmp -s <("$build/fftdemo") <("$build/bench/output_floor") || {
    echo "fftdemo and output_floor do not write the same bytes" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for round in $(seq "$rounds"); do
    if [ $((round % 2)) -eq 1 ]; then order=("$build/fftdemo" "$build/bench/output_floor")
    else order=("$build/bench/output_floor" "$build/fftdemo"); fi
    hyperfine -N --style none --warmup 20 --runs "$runs" --export-json "$work/$round.json" \
        "${order[@]}" >/dev/null 2>>"$work/warnings"
done
python3 - "$work" "$build" <<'PY'
import glob, json, statistics, sys
work, build = sys.argv[1], sys.argv[2]
demo_name, floor_name = f"{build}/fftdemo", f"{build}/bench/output_floor"
times = {demo_name: [], floor_name: []}
round_ratios = []
for path in glob.glob(f"{work}/*.json"):
    medians = {}
    for result in json.load(open(path))["results"]:
        times[result["command"]].extend(result["times"])
        medians[result["command"]] = statistics.median(result["times"])
    round_ratios.append(medians[demo_name] / medians[floor_name])
demo, floor = times[demo_name], times[floor_name]
def describe(name, t):
    print(f"{name:>14}: median {statistics.median(t) * 1e6:6.0f} µs, mean {statistics.mean(t) * 1e6:6.0f} µs,"
          f" fastest {min(t) * 1e6:6.0f} µs over {len(t)} runs")
describe("fftdemo", demo)
describe("floor", floor)
print(f"fftdemo / floor: {statistics.median(round_ratios):.2f} (median of {len(round_ratios)} rounds), "
      f"{statistics.median(demo) / statistics.median(floor):.2f} (medians of all runs)")
PY
