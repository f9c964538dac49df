#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUELMORA_BUILD_DIR:-$root/build}

bash "$root/tools/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"

if [[ ! -x $build/app/quelmora ]]; then
  echo "The desktop window comes with the shell; the core and its tools are built under $build." >&2
  exit 0
fi
if [[ $(id -u) == 0 ]]; then
  # Chromium refuses to sandbox itself as root.
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec "$build/app/quelmora"
