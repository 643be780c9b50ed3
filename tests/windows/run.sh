#!/usr/bin/env bash
# The Windows build tested under Wine: builds it with its tests
# (scripts/windows.sh --tests), runs the unit and screen tests, then the
# game itself on Xvfb (test_e2e.sh), all in a Wine prefix of its own that
# is removed afterwards. Nothing here ran on a real Windows machine.
# Usage: tests/windows/run.sh E2E_CHECK LINUX_GAME   (of a native build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
check=$(realpath "${1:?path of e2e_check}")
linux_game=$(realpath "${2:?path of the native vorendal}")

# Wine comes with the tests' build, which runs them through it.
"$root/scripts/windows.sh" --tests >/dev/null
command -v unzip >/dev/null 2>&1 || "$root/scripts/apt-install.sh" unzip

prefix=$(mktemp -d "${TMPDIR:-/tmp}/vorendal-wine.XXXXXX")
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko to offer to install: the game needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine spells Windows' names in UTF-8 on this machine's disk; the ANSI
# code page of Windows stays Western Europe's (1252), which lacks most of
# the game's characters: only wide-character paths keep them.
export LC_ALL=C.UTF-8
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT

# The first start in a new prefix sets it up, which takes a while.
if ! timeout 300 wineboot -i >"$prefix.boot.log" 2>&1; then
  cat "$prefix.boot.log" >&2
  rm -f "$prefix.boot.log"
  echo "wineboot failed" >&2
  exit 1
fi
rm -f "$prefix.boot.log"

ctest --test-dir "$root/build-windows/cross" --output-on-failure -j"$(nproc)"

# The game's own window.
bash "$here/test_e2e.sh" "$root/dist/vorendal-windows.zip" "$linux_game" "$root/game/VORENDAL.PIC" "$check"
