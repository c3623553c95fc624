#!/usr/bin/env bash
# Runs the browser tests: installs playwright-core (the version pinned in package.json) into
# tests/e2e/node_modules when missing, then every tests/e2e/*.test.mjs with node's test runner
# against $NEGOZIO_BIN (default build/negozio) and Debian's chromium ($CHROMIUM).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
if [ ! -d node_modules/playwright-core ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
export NEGOZIO_BIN=${NEGOZIO_BIN:-$here/../../build/negozio}
export CHROMIUM=${CHROMIUM:-/usr/bin/chromium}
[ -x "$NEGOZIO_BIN" ] || { echo "e2e: $NEGOZIO_BIN is not built" >&2; exit 1; }
[ -x "$CHROMIUM" ] || { echo "e2e: $CHROMIUM is missing (apt-get install chromium)" >&2; exit 1; }
rm -rf output
mkdir -p output
exec node --test --test-concurrency=1 ./*.test.mjs
