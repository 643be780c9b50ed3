#!/usr/bin/env bash
# Builds the game and vorendal-solve for 64-bit Windows with Debian's
# mingw-w64 and packs dist/vorendal-windows.zip: the two programs, SDL2's
# DLL, VORENDAL.PIC, VORENDAL.HLP and a short text on how to play.
# Debian has no SDL2 for Windows, so it is built from Debian's own source
# package, fetched through an apt configuration of this script's own
# (the machine's sources, as deb-src) and kept, built, in the cache
# (${XDG_CACHE_HOME:-~/.cache}/vorendal/windows) for the next run.
#
# usage: scripts/windows.sh [--tests]
#   --tests  also builds GoogleTest (from /usr/src/googletest) and the unit
#            and screen tests for Windows, in build-windows/cross/tests
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
((jobs <= 8)) || jobs=8

tests=OFF
case ${1:-} in
'') ;;
--tests) tests=ON ;;
*)
  echo "usage: $0 [--tests]" >&2
  exit 2
  ;;
esac

# The natives build the pictures, the help and the icons.
scripts/deps.sh play
need=()
for p in g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev zip; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ "$tests" = ON ]; then
  # GoogleTest's sources; Wine, which the build names as the tests' runner.
  for p in googletest wine wine64; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
  done
fi
scripts/apt-install.sh "${need[@]}"

cache=${XDG_CACHE_HOME:-$HOME/.cache}/vorendal/windows
toolchain=$root/cmake/mingw-w64.cmake
mkdir -p build-windows "$cache"
log=$root/build-windows/build.log
: >"$log"
run() {
  if ! "$@" >>"$log" 2>&1; then
    cat "$log" >&2
    echo "failed: $*" >&2
    exit 1
  fi
}

# The machine's own Debian sources, as source indexes, for a private apt.
private_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    if [ -f "$f" ]; then sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"; fi
  done
}
private_parts() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    if [ -f "$f" ]; then sed 's/^Types:.*/Types: deb-src/' "$f" && echo; fi
  done
}

# SDL2 for Windows, from Debian's source package of the version the
# native build uses; built once per version.
sdl_version=$(dpkg-query -W -f='${Version}' libsdl2-dev)
sdl=$cache/sdl2-$sdl_version
if [ ! -f "$sdl/.done" ]; then
  echo "Building SDL2 $sdl_version for Windows (kept in $sdl)"
  apt=$cache/apt
  rm -rf "$apt" "$sdl"
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/src"
  private_sources >"$apt/sources.list"
  private_parts >"$apt/sources.list.d/debian.sources"
  if [ ! -s "$apt/sources.list" ] && [ ! -s "$apt/sources.list.d/debian.sources" ]; then
    echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt/sources.list"
  fi
  aptopts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/sources.list.d"
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache"
    -o APT::Sandbox::User="$(id -un)")
  run apt-get "${aptopts[@]}" update
  (cd "$apt/src" && run apt-get "${aptopts[@]}" source "libsdl2=$sdl_version")
  src=$(find "$apt/src" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*' | head -n 1)
  [ -n "$src" ] || { cat "$log" >&2; echo "no SDL2 source unpacked" >&2; exit 1; }
  run cmake -S "$src" -B "$apt/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sdl" \
    -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF
  run cmake --build "$apt/build" -j"$jobs"
  run cmake --install "$apt/build"
  touch "$sdl/.done"
  rm -rf "$apt"
fi

# GoogleTest for Windows, from Debian's source of it; once per version.
gtest_opts=()
if [ "$tests" = ON ]; then
  gtest_version=$(dpkg-query -W -f='${Version}' googletest)
  gtest=$cache/googletest-$gtest_version
  if [ ! -f "$gtest/.done" ]; then
    echo "Building GoogleTest $gtest_version for Windows (kept in $gtest)"
    rm -rf "$gtest" "$cache/googletest-build"
    run cmake -S /usr/src/googletest -B "$cache/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest" -Dgtest_disable_pthreads=ON
    run cmake --build "$cache/googletest-build" -j"$jobs"
    run cmake --install "$cache/googletest-build"
    touch "$gtest/.done"
    rm -rf "$cache/googletest-build"
  fi
  # The tests run under Wine, which sees this machine's files on drive Z:.
  gtest_opts=(-DGTest_DIR="$gtest/lib/cmake/GTest" -DVORENDAL_GAME_DIR="Z:$root/game")
fi

# The pictures, the help text and the icons, made natively into game/.
run cmake -S . -B build-windows/native -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORENDAL_SDL=OFF \
  -DVORENDAL_TESTS=OFF
run cmake --build build-windows/native --target gamedata makeicons makeico -j"$jobs"
icons=build-windows/icons
mkdir -p "$icons"
run build-windows/native/makeicons "$icons" 16 24 32 48 64 256
run build-windows/native/makeico "$icons/vorendal.ico" "$icons"/vorendal-{16,24,32,48,64,256}.png

# The programs, for Windows.
run cmake -S . -B build-windows/cross -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DSDL2_DIR="$sdl/lib/cmake/SDL2" -DVORENDAL_TESTS="$tests" "${gtest_opts[@]}" \
  -DVORENDAL_WINDOWS_ICON="$root/$icons/vorendal.ico"
run cmake --build build-windows/cross -j"$jobs"
# SDL2 beside the programs, the tests' too, for running them where built.
cp "$sdl/bin/SDL2.dll" build-windows/cross/
[ "$tests" = OFF ] || cp "$sdl/bin/SDL2.dll" build-windows/cross/tests/

# The zip.
stage=build-windows/zip/Vorendal
rm -rf build-windows/zip
mkdir -p "$stage" dist
cp build-windows/cross/vorendal.exe build-windows/cross/vorendal-solve.exe "$sdl/bin/SDL2.dll" \
  game/VORENDAL.PIC game/VORENDAL.HLP "$stage/"
sed "s/\$/\r/" dist/windows/README.txt >"$stage/README.txt"
# Whatever DLL the programs import beyond Windows' own and SDL2 would be
# missing on a player's machine.
for exe in "$stage"/*.exe; do
  extra=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' |
    grep -viE '^(SDL2|kernel32|user32|gdi32|shell32|advapi32|ole32|oleaut32|imm32|winmm|version|setupapi|msvcrt|ws2_32|shlwapi|comdlg32|api-ms-win-.*)\.dll$' || true)
  [ -z "$extra" ] || { echo "$exe needs $extra" >&2; exit 1; }
done
rm -f dist/vorendal-windows.zip
(cd build-windows/zip && run zip -q -X -r "$root/dist/vorendal-windows.zip" Vorendal)
echo "Built dist/vorendal-windows.zip"
