#!/usr/bin/env bash
# Instructions per iteration of benchmarks, counted by callgrind, for comparing builds on a
# loaded machine (wall time there varies by tens of percent; these stay within a fraction of
# one). Only the loops that count themselves (bench/BenchCount.h) are counted.
#   bench/instructions.sh BENCH_BINARY [FILTER [MIN_TIME]]
# prints "name  instructions/iteration  iterations" for each benchmark FILTER picks. MIN_TIME is
# Google Benchmark's, in seconds of the slowed run (default 1).
set -euo pipefail
bin=$1
filter=${2:-.}
min_time=${3:-1}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$bin" --benchmark_list_tests --benchmark_filter="$filter" | while read -r name; do
  rm -f "$out"/cg.*
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/cg.%p" \
    "$bin" --benchmark_filter="^${name}\$" --benchmark_min_time="$min_time" >/dev/null 2>&1
  # Each run of the loop wrote cg.PID.N; the last is the run the benchmark reports.
  last=$(ls -v "$out"/cg.*.* 2>/dev/null | tail -n 1)
  if [ -z "$last" ]; then
    printf '%-60s %s\n' "$name" "not counted"
    continue
  fi
  awk -v name="$name" '
    /^desc: Trigger: Client Request: iterations/ { iters = $NF }
    /^summary:/ { ir = $2 }
    END { if (iters > 0) printf "%-60s %14.0f %8d\n", name, ir / iters, iters }' "$last"
done
