#!/usr/bin/env bash
# Measures the desktop program's cold start, memory and invoke round trip in a virtual
# X display.   QUELMORA_EXE=<build>/app/quelmora tools/bench/shell/run.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
export QUELMORA_EXE=${QUELMORA_EXE:-${QUELMORA_BUILD_DIR:-$root/build}/app/quelmora}
if [[ ! -d $root/tests/e2e/node_modules/puppeteer-core ]]; then
  (cd "$root/tests/e2e" && npm ci --no-audit --no-fund --loglevel=error)
fi
exec xvfb-run -a -s "-screen 0 1400x900x24" node "$here/bench.mjs"
