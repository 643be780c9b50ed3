#!/usr/bin/env bash
# Builds Vorendal and starts it in its game directory (./game), where its
# pictures, preferences and saved games live across rebuilds.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target vorendal gamedata -j"$(nproc)"
cd game
exec ../build/vorendal
