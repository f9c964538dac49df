#!/usr/bin/env bash
# The desktop program beside a bare Qt WebEngine window and a bare Chromium window, in a
# virtual X display: cold start to the first loaded frame and memory (empty and
# ten-years database), drag latency on 5,000 cards, the Markdown preview of long and
# pathological descriptions, and the palette's keystrokes and a dialog's frame rate.
# Takes under ten minutes (7.5 at a load average of 8-16 on 8 cores). A part that fails
# is reported and the others still run; the exit status is then 1.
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
# The bare engine is built with the benchmarks; up to date, this costs nothing. A build
# folder configured before it existed learns of it from a new configure.
if [[ -f $build/CMakeCache.txt ]]; then
  cmake --build "$build" --target quelmora-bare-engine >/dev/null 2>&1 ||
    { cmake -S "$root" -B "$build" >/dev/null && cmake --build "$build" --target quelmora-bare-engine >/dev/null; } ||
    echo "bench: the bare engine could not be built (QUELMORA_BUILD_BENCH off?); the start part will say so" >&2
fi
if [[ ! -d $root/tests/e2e/node_modules/puppeteer-core ]]; then
  (cd "$root/tests/e2e" && npm ci --no-audit --no-fund --loglevel=error)
fi
exec xvfb-run -a -s "-screen 0 1400x900x24" node "$here/bench.mjs"
