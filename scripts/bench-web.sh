#!/usr/bin/env bash
# Idle cost of the browser version beside a static page, in Chromium:
# CPU of one core over all the browser's processes on the title, the main
# menu and the game screen (after its hint search). Builds the page and what the test of the
# browser version needs first (tests/web/run.sh's tools).
# usage: scripts/bench-web.sh E2E_CHECK [SETTLE_SECONDS] [MEASURE_SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=$(realpath "${1:?path of e2e_check}")
"$root/scripts/web.sh" >/dev/null
command -v chromium >/dev/null 2>&1 || "$root/scripts/apt-install.sh" chromium
cd "$root/tests/web"
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund >/dev/null
node bench_idle.mjs "$root/web" "$check" "${2:-3}" "${3:-10}"
