#!/usr/bin/env bash
# Builds the browser version: web/vorendal.html with its .js, .wasm and
# .data (the pictures and the help) beside it. Installs Debian's
# emscripten when it is missing. Serve web/ with any static file server:
#   cd web && python3 -m http.server
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# The pictures and the help are made by the game's own tools, natively.
scripts/deps.sh play
if ! command -v emcmake >/dev/null 2>&1; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "The web build needs Debian's emscripten; as root: apt-get install -y emscripten" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: emscripten"
  log=$(mktemp)
  if ! { "${sudo[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 \
      install -y -qq emscripten; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "Installing emscripten failed." >&2
    exit 1
  fi
  rm -f "$log"
fi

log=build-web/build.log
mkdir -p build-web
run() {
  if ! "$@" >>"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
}
: >"$log"
run cmake -S . -B build-web/native -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORENDAL_SDL=OFF \
  -DVORENDAL_TESTS=OFF
run cmake --build build-web/native --target gamedata -j"$jobs"

# Debian's emscripten finds its JavaScript tools for optimised builds here.
export NODE_PATH=/usr/share/nodejs
run emcmake cmake -S . -B build-web/wasm -DCMAKE_BUILD_TYPE=Release
run cmake --build build-web/wasm -j"$jobs"
for f in vorendal.html vorendal.js vorendal.wasm vorendal.data; do
  [ -s "web/$f" ] || { cat "$log" >&2; echo "web/$f was not built" >&2; exit 1; }
done
echo "Built web/vorendal.html"
