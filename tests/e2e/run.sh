#!/usr/bin/env bash
# Runs the end-to-end suite against the built program in a virtual X display.
#   QUELMORA_EXE=<build>/app/quelmora QUELMORA_ARTIFACTS=<dir> tests/e2e/run.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

: "${QUELMORA_EXE:?QUELMORA_EXE must name the built program}"
export QUELMORA_EXE
export QUELMORA_ARTIFACTS=${QUELMORA_ARTIFACTS:-$(dirname "$QUELMORA_EXE")/e2e-artifacts}
mkdir -p "$QUELMORA_ARTIFACTS"

if [[ ! -d $here/node_modules/puppeteer-core ]]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi

cd "$here"
# One program at a time: every test starts real windows with their own browser
# processes, and they share the one display.
xvfb-run -a -s "-screen 0 1400x900x24" \
  node --test --test-concurrency=1 --test-reporter=spec --test-timeout=120000 tests/
