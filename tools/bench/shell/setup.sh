#!/usr/bin/env bash
# What the window benchmark needs beyond the project's own set-up: Debian's Chromium (the
# peer it is compared with) and Xlib's headers for the small pixel watcher built here.
# Safe to run again.
#   tools/bench/shell/setup.sh OUT_DIR     (builds OUT_DIR/first-frame)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:?usage: setup.sh OUT_DIR}

packages=(chromium libx11-dev gcc xvfb xauth)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "bench setup: installing ${missing[*]}"
  [[ $(id -u) == 0 ]] || { echo "bench setup: run as root to install packages" >&2; exit 1; }
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi

mkdir -p "$out"
if [[ ! -x $out/first-frame || $here/first_frame.c -nt $out/first-frame ]]; then
  gcc -O2 -Wall -Wextra -o "$out/first-frame" "$here/first_frame.c" -lX11
fi
