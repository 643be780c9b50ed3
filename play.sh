#!/usr/bin/env bash
# Builds Vorendal and starts it in its game directory (./game), where its
# pictures, preferences and saved games live across rebuilds. Quiet unless
# something fails.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh play
mkdir -p build
log=build/play.log
run() {
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
}
run cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORENDAL_TESTS=OFF
run cmake --build build --target vorendal gamedata -j"$(nproc)"
cd game
exec ../build/vorendal
