#!/usr/bin/env bash
# The browser version played in Chromium: builds it (scripts/web.sh),
# installs Chromium and playwright-core when missing, then plays.
# Usage: tests/web/run.sh E2E_CHECK   (e2e_check of a native build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
check=$(realpath "${1:?path of e2e_check}")

"$root/scripts/web.sh" >/dev/null

if ! command -v chromium >/dev/null 2>&1; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "The web test needs Chromium; as root: apt-get install -y chromium" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  log=$(mktemp)
  if ! { "${sudo[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 \
      install -y -qq chromium; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "Installing chromium failed." >&2
    exit 1
  fi
  rm -f "$log"
fi

cd "$here"
if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  log=$(mktemp)
  if ! npm ci --no-audit --no-fund >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
fi
timeout 300 node play_test.mjs "$root/web" "$check" "$root/game/VORENDAL.PIC"
