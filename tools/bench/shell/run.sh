#!/usr/bin/env bash
# The desktop program beside a bare Chromium window on the same page, in a virtual X
# display: cold start to the first loaded frame and memory (empty and ten-years
# database), drag latency on 5,000 cards, the Markdown preview of long and
# pathological descriptions, and the palette's keystrokes and a dialog's frame rate.
# Takes a few minutes.
#   tools/bench/shell/run.sh        (QUELMORA_BENCH_RUNS=5 rounds of starts by default;
#                                    QUELMORA_BENCH_PARTS=drag runs only the chosen parts
#                                    of start, drag, preview, dialogs)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${QUELMORA_BUILD_DIR:-$root/build}
export QUELMORA_EXE=${QUELMORA_EXE:-$build/app/quelmora}
bash "$here/setup.sh" "$build/bench-shell"
export QUELMORA_FIRST_FRAME=$build/bench-shell/first-frame
if [[ ! -d $root/tests/e2e/node_modules/puppeteer-core ]]; then
  (cd "$root/tests/e2e" && npm ci --no-audit --no-fund --loglevel=error)
fi
exec xvfb-run -a -s "-screen 0 1400x900x24" node "$here/bench.mjs"
