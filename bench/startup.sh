#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times whole runs of fftdemo against the floor that process start-up sets, a
# static C program that writes the same bytes with one call. The two are timed
# by hyperfine in many short rounds, back to back and taking turns to go
# first. A slow spell of a shared machine lasts longer than a round, so the
# figure to trust is the median over the rounds of each round's ratio of
# medians; the medians of all runs are shown too.
set -euo pipefail

usage="usage: bench/startup.sh [BUILD_DIR [ROUNDS [RUNS_PER_ROUND]]]   (defaults: the repository's build, 30, 200)"
for argument in "$@"; do
    case "$argument" in
        -h|--help)
            echo "$usage"
            echo "Times fftdemo against bench/output_floor of the same build with hyperfine; prints their ratio."
            echo "A BUILD_DIR given is taken from the current folder; without one, the build folder beside bench/."
            exit 0 ;;
        -*) echo "startup.sh: unknown option '$argument'; $usage" >&2; exit 2 ;;
    esac
done
[ "$#" -le 3 ] || { echo "startup.sh: too many arguments ($#); $usage" >&2; exit 2; }
build=${1:-$(cd "$(dirname "$0")/.." && pwd)/build}
rounds=${2:-30}
runs=${3:-200}

for tool in hyperfine python3 cmp; do
    command -v "$tool" >/dev/null ||
        { echo "startup.sh: $tool is missing (apt-get install hyperfine python3 diffutils)" >&2; exit 1; }
done
for program in "$build/fftdemo" "$build/bench/output_floor"; do
    [ -x "$program" ] ||
        { echo "startup.sh: $program is not built; build the project in $build first (cmake --build $build)" >&2; exit 1; }
done
[[ "$rounds" =~ ^[1-9][0-9]*$ && "$runs" =~ ^[1-9][0-9]*$ ]] ||
    { echo "startup.sh: ROUNDS and RUNS_PER_ROUND must be positive whole numbers; $usage" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Both must run cleanly and write the same, and something.
for program in "$build/fftdemo" "$build/bench/output_floor"; do
    name=$(basename "$program")
    status=0
    "$program" >"$work/$name.out" || status=$?
    [ "$status" -eq 0 ] || { echo "startup.sh: $program exited with status $status" >&2; exit 1; }
    [ -s "$work/$name.out" ] || { echo "startup.sh: $program wrote nothing" >&2; exit 1; }
done
cmp -s "$work/fftdemo.out" "$work/output_floor.out" ||
    { echo "startup.sh: fftdemo and output_floor do not write the same bytes" >&2; exit 1; }

for round in $(seq "$rounds"); do
    echo "startup.sh: round $round of $rounds" >&2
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
    with open(path) as report:
        for result in json.load(report)["results"]:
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
