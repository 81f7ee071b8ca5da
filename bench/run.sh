#!/usr/bin/env bash
# Builds the benchmarks in release mode (build-bench/) and runs them all, then
# prints one table of every decode they measured: decode, cursor walk, bare
# callback scan and decode with its report (M units/s), and the ratios.
# Pass a filter to run only some: bench/run.sh 'BM_Memcpy|BM_Scan'
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSXA_BUILD_TESTS=OFF -DSXA_BUILD_BENCH=ON >/dev/null
# A shared machine: at most four jobs unless told otherwise.
cmake --build "$build" --parallel "${SXA_BENCH_JOBS:-4}"
filter="${1:-.}"
export SXA_BENCH_TABLE="$build/decode-table.tsv"
rm -f "$SXA_BENCH_TABLE"
for b in "$build"/bin/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  (cd "$build/bin" && "$b" --benchmark_filter="$filter")
done
[ -s "$SXA_BENCH_TABLE" ] || exit 0
echo
echo "== every decode: rates in M units/s, ratios the decode's rate over the floor's (goals in docs/ARCHITECTURE.md)"
# A decode measured by two benchmarks of its program keeps the best of each figure.
awk -F'\t' '
  { k = $1; if (!(k in unit)) { order[++n] = k; unit[k] = $2 }
    for (i = 3; i <= 6; ++i) if ($i > best[k, i]) best[k, i] = $i }
  function r(a, b) { return (a > 0 && b > 0) ? sprintf("%.2f", a / b) : "-" }
  function v(x) { return x > 0 ? sprintf("%.1f", x) : "-" }
  END {
    printf "%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", "decode", "unit", "decode", "walk", "scan", "with_report",
           "decode/walk", "decode/scan", "report/decode"
    for (j = 1; j <= n; ++j) { k = order[j]
      printf "%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", k, unit[k], v(best[k,3]), v(best[k,4]), v(best[k,5]),
             v(best[k,6]), r(best[k,3], best[k,4]), r(best[k,3], best[k,5]), r(best[k,6], best[k,3]) }
  }' "$SXA_BENCH_TABLE" | column -t -s $'\t'
