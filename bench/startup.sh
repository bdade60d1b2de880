#!/usr/bin/env bash
# Times whole runs of fftdemo against the floor that process start-up sets, a
# static C program that writes the same bytes with one call.
# Usage: bench/startup.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
cmp -s <("$build/fftdemo") <("$build/bench/output_floor") || {
    echo "fftdemo and output_floor do not write the same bytes" >&2
    exit 1
}
hyperfine -N --warmup 200 --runs 3000 "$build/fftdemo" "$build/bench/output_floor"
