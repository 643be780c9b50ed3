#!/usr/bin/env bash
# The browser version played in Chromium: builds it (scripts/web.sh),
# installs Chromium and playwright-core when missing, then plays.
# Usage: tests/web/run.sh E2E_CHECK   (e2e_check of a native build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
check=$(realpath "${1:?path of e2e_check}")

"$root/scripts/web.sh" >/dev/null

# Chromium drives the page; npm brings Playwright. A fresh machine has
# neither.
missing=()
command -v chromium >/dev/null 2>&1 || missing+=(chromium)
command -v npm >/dev/null 2>&1 || missing+=(npm)
"$root/scripts/apt-install.sh" "${missing[@]}"

cd "$here"
# package.json keeps playwright-core at 1.61, the last that runs on the
# Node.js 18 of Debian 12.
if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  log=$(mktemp)
  if ! npm ci --no-audit --no-fund >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
fi
# Each feature's test (every *_test.mjs) on its own, each in its own
# time; all of them run, and any that failed fails the whole.
failed=()
for f in *_test.mjs; do
  t=${f%_test.mjs}
  timeout 300 node "$f" "$root/web" "$check" "$root/game/VORENDAL.PIC" || failed+=("$t")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "browser tests failed: ${failed[*]}" >&2
  exit 1
fi
