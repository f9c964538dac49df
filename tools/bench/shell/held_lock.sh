#!/usr/bin/env bash
# The real window behind another process's write lock: the page's reads while a held
# save goes again, and a quit 0.3 s after typing (held_lock.mjs). About two minutes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${QUELMORA_BUILD_DIR:-$root/build}
export QUELMORA_EXE=${QUELMORA_EXE:-$build/app/quelmora}
export QUELMORA_INVOKE=${QUELMORA_INVOKE:-$build/tools/invoke/quelmora-invoke}
if [[ ! -d $root/tests/e2e/node_modules/puppeteer-core ]]; then
  (cd "$root/tests/e2e" && npm ci --no-audit --no-fund --loglevel=error)
fi
exec xvfb-run -a -s "-screen 0 1400x900x24" node "$here/held_lock.mjs"
