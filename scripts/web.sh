#!/usr/bin/env bash
# Builds the browser version: web/vorendal.html with its .js, .wasm and
# .data (the pictures and the help) beside it, the manifest and icons
# that make it installable, and the service worker that keeps it for
# playing offline. Installs Debian's
# emscripten and terser (which minifies the scripts) when they are
# missing. Serve web/ with any static file server:
#   cd web && python3 -m http.server
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# The pictures and the help are made by the game's own tools, natively.
scripts/deps.sh play
missing=()
command -v emcmake >/dev/null 2>&1 || missing+=(emscripten)
command -v terser >/dev/null 2>&1 || missing+=(terser)
scripts/apt-install.sh "${missing[@]}"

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

# Debian's emscripten and terser find their JavaScript modules here.
export NODE_PATH=/usr/share/nodejs
run emcmake cmake -S . -B build-web/wasm -DCMAKE_BUILD_TYPE=Release
run cmake --build build-web/wasm -j"$jobs"
for f in vorendal.html vorendal.js vorendal.wasm vorendal.data; do
  [ -s "web/$f" ] || { cat "$log" >&2; echo "web/$f was not built" >&2; exit 1; }
done

# The page's style and loader (no inline script or style: it runs under a
# strict Content-Security-Policy), the loader told the script's size for
# its progress and minified as the script is; the icons of the desktop's,
# drawn larger for installing, and at 32 px the one a first visit fetches
# for the tab; the manifest; the service worker, told the files it keeps
# with the hash of each, and named after the hash of all, so that a new
# build replaces what browsers keep.
cp platform/web_page.css web/vorendal.css
sed "s/@SCRIPT_BYTES@/$(stat -c %s web/vorendal.js)/" platform/web_loader.js |
  terser --compress --mangle >web/vorendal-loader.js
run build-web/native/makeicons web 32 192 512
cp platform/web_manifest.json web/vorendal.webmanifest
kept=(vorendal.html vorendal-loader.js vorendal.css vorendal.js vorendal.wasm vorendal.data vorendal.webmanifest)
table=$(cd web && for f in "${kept[@]}"; do
  printf '"%s": "%s", ' "$f" "$(sha256sum "$f" | cut -d' ' -f1)"
done)
table="{ ${table%, } }"
version=$(cd web && { echo "$table"; cat vorendal-32.png vorendal-192.png vorendal-512.png; } | sha256sum | cut -c1-16)
sed -e "s/@VERSION@/$version/" -e "s/@FILES@/$table/" platform/web_sw.js >web/vorendal-sw.js
echo "Built web/vorendal.html"
