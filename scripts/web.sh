#!/usr/bin/env bash
# Builds the browser version: web/vorendal.html with its .js, .wasm and
# .data (the pictures and the help) beside it, the manifest and icons
# that make it installable, and the service worker that keeps it for
# playing offline. Installs Debian's
# emscripten when it is missing. Serve web/ with any static file server:
#   cd web && python3 -m http.server
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# The pictures and the help are made by the game's own tools, natively.
scripts/deps.sh play
command -v emcmake >/dev/null 2>&1 || scripts/apt-install.sh emscripten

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
run cmake --build build-web/native --target gamedata makeicons -j"$jobs"

# Debian's emscripten finds its JavaScript tools for optimised builds here.
export NODE_PATH=/usr/share/nodejs
run emcmake cmake -S . -B build-web/wasm -DCMAKE_BUILD_TYPE=Release
run cmake --build build-web/wasm -j"$jobs"
for f in vorendal.html vorendal.js vorendal.wasm vorendal.data; do
  [ -s "web/$f" ] || { cat "$log" >&2; echo "web/$f was not built" >&2; exit 1; }
done

# The icons of the desktop's, drawn larger; the manifest; the service
# worker, named after the hash of the page's files so that a new build
# replaces what browsers keep.
run build-web/native/makeicons web 192 512
cp platform/web_manifest.json web/vorendal.webmanifest
version=$(cd web && cat vorendal.html vorendal.js vorendal.wasm vorendal.data vorendal.webmanifest \
  vorendal-192.png vorendal-512.png | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" platform/web_sw.js >web/vorendal-sw.js
echo "Built web/vorendal.html"
