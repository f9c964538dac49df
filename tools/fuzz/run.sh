#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short fixed budget on its
# seed corpus. A crash, a leak or a hang fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-fuzz}
seconds=${QUELMORA_FUZZ_SECONDS:-30}

if ! command -v clang++ >/dev/null; then
  # A developer's machine may go without; in CI (and under tools/test.sh) a run that
  # silently fuzzed nothing would pass for one that fuzzed and found nothing.
  ci=${CI:-}
  if [[ -n ${QUELMORA_REQUIRE_ALL_TESTS:-} || ( -n $ci && ! $ci =~ ^(0|false|FALSE|False|no|NO|off|OFF)$ ) ]]; then
    echo "fuzz: clang++ not found, so the fuzz targets cannot run; install clang (tools/setup.sh)" >&2
    echo "fuzz: 0 passed, 1 failed"
    exit 1
  fi
  echo "fuzz: clang++ not found, skipping"
  exit 0
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQUELMORA_BUILD_FUZZ=ON -DQUELMORA_BUILD_SHELL=OFF -DQUELMORA_BUILD_BENCH=OFF >/dev/null
targets=$(sed -n 's/^quelmora_fuzz_target(\([a-z_]*\).*/\1/p' "$root/tools/fuzz/CMakeLists.txt")
cmake --build "$build" -j "$(nproc)" --target $targets

passed=0
failed=0
for target in $targets; do
  corpus=$(mktemp -d)
  cp -r "$root/tools/fuzz/corpus/$target/." "$corpus/"
  echo "fuzz: $target for ${seconds}s"
  if "$build/tools/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=0 "$corpus" >"$build/$target.log" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    tail -n 60 "$build/$target.log"
  fi
  rm -rf "$corpus"
done
echo "fuzz: $passed passed, $failed failed"
[[ $failed == 0 ]]
