#!/usr/bin/env bash
# Builds the fuzz targets with clang (into build-fuzz/, or $NEGOZIO_FUZZ_BUILD_DIR) and runs
# each one over its corpus, then on new inputs for SECONDS more. Inputs that found a fault
# are left in build-fuzz/artifacts/<target>/; keep each one in tests/fuzz/corpus/<target>/
# once the fault is fixed. New inputs that only add coverage go to a scratch folder emptied
# at each run, so the kept corpus changes only by hand and a run's time stays its budget.
# Usage: tests/fuzz/run.sh [SECONDS] [TARGET...]   (default 10 s; targets: all)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${NEGOZIO_FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${1:-10}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(translate regional article_import codes event_json scale_ticket)

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DNEGOZIO_FUZZ=ON -DNEGOZIO_TESTS=OFF \
  -DNEGOZIO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_targets >/dev/null

failed=0
for t in "${targets[@]}"; do
  corpus=$top/tests/fuzz/corpus/$t
  artifacts=$build/artifacts/$t
  scratch=$build/scratch/$t
  log=$build/logs/$t.log
  rm -rf "$scratch"
  mkdir -p "$artifacts" "$scratch" "$(dirname "$log")"
  dict=()
  [ -f "$top/tests/fuzz/$t.dict" ] && dict=(-dict="$top/tests/fuzz/$t.dict")
  start=$(date +%s)
  if "$build/tests/fuzz/fuzz_$t" "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$scratch" "$corpus" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $t: ok, $runs inputs in $(($(date +%s) - start)) s ($(ls "$corpus" | wc -l) in corpus)"
  else
    failed=1
    echo "fuzz $t: FAULT (log $log, input in $artifacts/)"
    grep -m1 -A12 -E "^==[0-9]+==ERROR|property failed|runtime error|uncaught exception" "$log" || tail -20 "$log"
  fi
done
exit $failed
