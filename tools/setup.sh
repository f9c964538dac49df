#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian 12 machine.
# Safe to run again: packages already present are not touched, and npm ci runs only
# when the lock file changed since the last install.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  # core
  build-essential cmake pkg-config libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # fuzzing with libFuzzer
  clang libclang-rt-14-dev
  # desktop shell
  libbrotli-dev qt6-base-dev qt6-webengine-dev qt6-webchannel-dev libqt6webenginecore6-bin
  # Qt's own Korean texts for the file dialogs, message boxes and the text prompt
  qt6-translations-l10n
  # interface build and end-to-end tests in a real window
  nodejs npm xvfb xauth fonts-noto-cjk procps
  # real clicks on the tray icon through the tests' own tray (tests/e2e/tools)
  libx11-dev xdotool
  # holding the database's write lock from outside while a command waits for it
  sqlite3
  # opening attachments with the desktop's default program
  xdg-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The machine image may bring its own node; only fall back to Debian's when there is none.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ $p == nodejs || $p == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  [[ $(id -u) == 0 ]] || { echo "setup: run as root to install packages" >&2; exit 1; }
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi

# The interface's build tools (Vite 8, Vitest 4) need Node.js 20.19 or later; Debian 12's
# own nodejs package is 18, so a machine without a newer node cannot build the page.
node_version=$(node -p 'process.versions.node' 2>/dev/null || echo 0)
IFS=. read -r node_major node_minor _ <<<"$node_version"
if (( node_major < 20 || (node_major == 20 && node_minor < 19) )); then
  echo "setup: Node.js $node_version is too old for the interface's build; 20.19 or later is needed" >&2
  exit 1
fi

install_node_modules() {
  local dir=$1
  [[ -f $dir/package-lock.json ]] || return 0
  local stamp=$dir/node_modules/.quelmora-lock-stamp
  if [[ -f $stamp ]] && cmp -s "$dir/package-lock.json" "$stamp"; then
    return 0
  fi
  echo "setup: npm ci in ${dir#"$root"/}"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$dir/package-lock.json" "$stamp"
}
install_node_modules "$root/ui"
install_node_modules "$root/tests/e2e"
