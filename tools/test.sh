#!/usr/bin/env bash
# Builds everything and runs every test suite: the core and shell under CTest, the
# interface's logic under Vitest, the real program end to end under Xvfb, and a short
# fuzz run. Each runner prints its own closing line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUELMORA_BUILD_DIR:-$root/build}
jobs=$(nproc)

bash "$root/tools/setup.sh"

# Every suite runs here, as in CI: a program a test needs that is missing is a failure,
# not a test left out.
export QUELMORA_REQUIRE_ALL_TESTS=1

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"

status=0
(cd "$build" && ctest --output-on-failure -j "$jobs") || status=1

if [[ -f $root/ui/package.json ]]; then
  # The page's layers: no import circle and no import from a lower layer into a higher one.
  (cd "$root/ui" && npm run --silent depcheck) || status=1
  report=$build/vitest-report.json
  rm -f "$report"
  (cd "$root/ui" && npm run --silent typecheck && \
    npx vitest run --reporter=default --reporter=json --outputFile="$report") || status=1
  # Vitest's own summary is not a line other tools read; repeat it in the plain form.
  if [[ -f $report ]]; then
    node -e 'const r = require(process.argv[1]);
      console.log(`vitest: ${r.numPassedTests} passed, ${r.numFailedTests} failed`);' "$report"
  else
    echo "vitest: 0 passed, 1 failed"
  fi
fi

if [[ -f $root/tests/e2e/package.json ]]; then
  QUELMORA_EXE=$build/app/quelmora QUELMORA_ARTIFACTS=$build/e2e-artifacts \
    bash "$root/tests/e2e/run.sh" || status=1
fi

bash "$root/tools/fuzz/run.sh" "$build-fuzz" || status=1

exit $status
