#!/usr/bin/env bash
# The page's memory over 10,000 operations in the real window (QUELMORA_LEAK_OPS sets the
# number), in a virtual X display without a GPU. Takes a while: about half a second per
# operation, so well over an hour for the 10,000 on a busy machine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${QUELMORA_BUILD_DIR:-$root/build}
export QUELMORA_EXE=${QUELMORA_EXE:-$build/app/quelmora}
if [[ ! -d $root/tests/e2e/node_modules/puppeteer-core ]]; then
  (cd "$root/tests/e2e" && npm ci --no-audit --no-fund --loglevel=error)
fi
exec xvfb-run -a -s "-screen 0 1400x900x24" node "$here/leak.mjs"
