#!/usr/bin/env bash
# The browser version in Chromium, on loopback. First what a first visit
# costs: the files it fetches, raw and gzipped, and the time to the
# title, over VISITS (default 7) visits each in a new browser, with the
# browser's peak resident memory. Then the idle cost beside a static
# page: CPU of one core over all the browser's processes on the title, the
# main menu and the game screen (after its hint search). "load" or "idle"
# runs one of the two. Builds the page and what the test of the browser
# version needs first (tests/web/run.sh's tools).
# usage: scripts/bench-web.sh [load|idle] E2E_CHECK [SETTLE_SECONDS] [MEASURE_SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
part=all
case ${1:-} in load | idle) part=$1 && shift ;; esac
check=$(realpath "${1:?path of e2e_check}")
"$root/scripts/web.sh" >/dev/null
command -v chromium >/dev/null 2>&1 || "$root/scripts/apt-install.sh" chromium
cd "$root/tests/web"
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund >/dev/null
if [ "$part" != idle ]; then
  node bench_load.mjs "$root/web" "$check" "${VISITS:-7}"
fi
if [ "$part" != load ]; then
  node bench_idle.mjs "$root/web" "$check" "${2:-3}" "${3:-10}"
fi
