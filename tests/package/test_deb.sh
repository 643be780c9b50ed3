#!/usr/bin/env bash
# The Debian package: built by cpack from the build directory, its files
# exactly the expected set, its dependencies found from the program,
# lintian without errors, the metainfo and the desktop entry valid, the
# file types where dpkg's trigger updates the MIME database, each
# icon a PNG of its size, the data files the same as the build's.
# Usage: test_deb.sh BUILD_DIR GAME_DIR
set -uo pipefail
build=${1:?build directory}
game=${2:?directory of the built VORENDAL.PIC and VORENDAL.HLP}
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vorendal-deb.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "package: FAIL: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
debs=("$tmp"/out/vorendal_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

# The contents, names only, against the list.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' | grep -v '^$' | sort >"$tmp/files.txt"
sort "$here/expected_files.txt" >"$tmp/expected.txt"
diff -u "$tmp/expected.txt" "$tmp/files.txt" >"$tmp/files.diff" ||
    { cat "$tmp/files.diff" >&2; fail "package contents differ from expected_files.txt"; }

[[ $(dpkg-deb -f "$deb" Package) == vorendal ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "section"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libsdl2-2.0-0* && $depends == *libc6* ]] || fail "Depends lacks the shared libraries: '$depends'"

lintian "$deb" >"$tmp/lintian.log" 2>&1
grep -v 'running with root privileges' "$tmp/lintian.log" >&2
grep -q '^E:' "$tmp/lintian.log" && fail "lintian reports errors"

dpkg-deb -x "$deb" "$tmp/root"
usr=$tmp/root/usr
appstreamcli validate --no-net "$usr"/share/metainfo/invalid.vorendal.Vorendal.metainfo.xml \
    >"$tmp/appstream.log" 2>&1 || { cat "$tmp/appstream.log" >&2; fail "appstreamcli validate"; }
# The screenshots the metainfo names are those the build took.
grep -q '<mediatype>application/x-vorendal-game</mediatype>' "$usr"/share/metainfo/*.metainfo.xml &&
    grep -q '<mediatype>application/x-vorendal-board</mediatype>' "$usr"/share/metainfo/*.metainfo.xml ||
    fail "the metainfo lists not both file types"
shots=$(grep -o '<image[^>]*>[^<]*</image>' "$usr"/share/metainfo/*.metainfo.xml | sed 's|</image>||; s|.*/||')
[[ $shots == $'game.png\ntitle.png\neditor.png' ]] || fail "screenshots named: $shots"
for shot in $shots; do
    info=$(file -b "$build/dist/screenshots/$shot")
    [[ $info == "PNG image data, 640 x 480, 8-bit/color RGBA, non-interlaced" ]] || fail "screenshot $shot: $info"
done
[[ $(md5sum "$build"/dist/screenshots/*.png | cut -d' ' -f1 | sort -u | wc -l) -eq 3 ]] ||
    fail "two screenshots are the same picture"
desktop=$usr/share/applications/invalid.vorendal.Vorendal.desktop
grep -qx 'Categories=Game;LogicGame;' "$desktop" || fail "desktop entry categories"
grep -qx 'Exec=vorendal %f' "$desktop" || fail "desktop entry Exec"
grep -qx 'MimeType=application/x-vorendal-game;application/x-vorendal-board;' "$desktop" ||
    fail "desktop entry MimeType"
grep -qx 'Icon=vorendal' "$desktop" || fail "desktop entry Icon"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
# The file types: dpkg runs update-mime-database when a package puts a
# file into /usr/share/mime/packages or takes one away, by the trigger of
# shared-mime-info (and the desktop entries' cache by desktop-file-utils');
# the database made from the package's own file knows both types.
grep -qx 'interest-noawait /usr/share/mime/packages' /var/lib/dpkg/info/shared-mime-info.triggers ||
    fail "shared-mime-info watches no /usr/share/mime/packages here"
mime=$usr/share/mime
[[ -f $mime/packages/invalid.vorendal.Vorendal.xml ]] || fail "no file types in the package"
update-mime-database "$mime" >"$tmp/mime.log" 2>&1 || { cat "$tmp/mime.log" >&2; fail "update-mime-database"; }
grep -qx 'application/x-vorendal-game:\*\.tgm' "$mime/globs" || fail "no *.tgm glob: $(cat "$mime/globs")"
grep -qx 'application/x-vorendal-board:\*\.brd' "$mime/globs" || fail "no *.brd glob: $(cat "$mime/globs")"
for dir in "$usr"/share/icons/hicolor/*x*; do
    size=${dir##*/}
    info=$(file -b "$dir/apps/vorendal.png")
    [[ $info == "PNG image data, ${size/x/ x }, 8-bit/color RGBA, non-interlaced" ]] ||
        fail "icon $size: $info"
done
for f in VORENDAL.PIC VORENDAL.HLP; do
    cmp -s "$usr/share/vorendal/$f" "$game/$f" || fail "$f differs from the build's"
done
file -b "$usr/games/vorendal" | grep -q 'ELF.*stripped' || fail "program: $(file -b "$usr/games/vorendal")"
file -b "$usr/games/vorendal" | grep -q 'not stripped' && fail "program not stripped"
"$usr/games/vorendal" --version | grep -qx 'vorendal [0-9.]*' || fail "--version of the packaged program"

echo "package: 1 passed, 0 failed"
