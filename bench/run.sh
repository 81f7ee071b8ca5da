#!/usr/bin/env bash
# Builds the benchmarks in release mode (build-bench/) and runs them all.
# Pass a filter to run only some: bench/run.sh 'BM_Memcpy|BM_Scan'
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSXA_BUILD_TESTS=OFF -DSXA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
filter="${1:-.}"
for b in "$build"/bin/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  (cd "$build/bin" && "$b" --benchmark_filter="$filter")
done
