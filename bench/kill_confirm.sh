#!/usr/bin/env bash
# The kill test at length: N confirmations killed with SIGKILL on the real server (default
# 1000), then R rounds of two servers confirming at once (default 20). Extra options go to
# tests/kill/kill_confirm.py (--lines, --seed, --keep, --screen).
# Usage: bench/kill_confirm.sh [N] [R] [OPTIONS...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${NEGOZIO_BUILD_DIR:-$top/build}
kills=${1:-1000}
rounds=${2:-20}
shift $(($# < 2 ? $# : 2))
exec python3 "$top/tests/kill/kill_confirm.py" --binary "$build/negozio" --kills "$kills" \
  --concurrent "$rounds" "$@"
