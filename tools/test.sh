#!/usr/bin/env bash
# Builds everything and runs every test suite: the core and shell under CTest, the
# interface's logic under Vitest, the real program end to end under Xvfb, and a short
# fuzz run. Each runner prints its own closing line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUELMORA_BUILD_DIR:-$root/build}
jobs=$(nproc)

bash "$root/tools/setup.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"

status=0
(cd "$build" && ctest --output-on-failure -j "$jobs") || status=1

if [[ -f $root/ui/package.json ]]; then
  (cd "$root/ui" && npx vitest run) || status=1
fi

if [[ -f $root/tests/e2e/package.json ]]; then
  QUELMORA_EXE=$build/app/quelmora QUELMORA_ARTIFACTS=$build/e2e-artifacts \
    bash "$root/tests/e2e/run.sh" || status=1
fi

bash "$root/tools/fuzz/run.sh" "$build-fuzz" || status=1

exit $status
