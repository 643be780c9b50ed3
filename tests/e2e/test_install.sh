#!/usr/bin/env bash
# The installed game: `cmake --install` into a fresh prefix, the program
# answering --help and --version, started from an unrelated directory it
# plays in the per-user data directory, with its pictures and help from
# the prefix; a game saved there is opened again by a second start.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
[[ -x $CHECK ]] || fail "no e2e_check at '$CHECK'"

build=$(dirname "$GAME_BIN")
[[ -f $build/cmake_install.cmake ]] || fail "no build directory at '$build'"
prefix=$E2E_TMP/prefix
cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
    { show_log "install" "$E2E_TMP/install.log"; fail "cmake --install failed"; }
installed=$prefix/bin/vorendal
for f in bin/vorendal share/vorendal/VORENDAL.PIC share/vorendal/VORENDAL.HLP \
    share/applications/invalid.vorendal.Vorendal.desktop \
    share/metainfo/invalid.vorendal.Vorendal.metainfo.xml share/man/man6/vorendal.6.gz \
    share/icons/hicolor/16x16/apps/vorendal.png share/icons/hicolor/256x256/apps/vorendal.png; do
    [[ -f $prefix/$f ]] || fail "not installed: $f"
done
# The tile pictures the screen is read with are the installed ones.
GAME_PIC=$prefix/share/vorendal/VORENDAL.PIC

# The terminal options; anything else is a one-line usage error, status 2.
out=$("$installed" --help 2>&1)
status=$?
[[ $status -eq 0 && $(head -n 1 <<<"$out") == "usage: vorendal [--help | --version]" ]] ||
    fail "--help: status $status, said '$out'"
out=$("$installed" --version 2>&1)
[[ $? -eq 0 && $out =~ ^vorendal\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version said '$out'"
for args in "--bogus" "game.tgm" "--help --version"; do
    # shellcheck disable=SC2086
    "$installed" $args >"$E2E_TMP/out.txt" 2>"$E2E_TMP/err.txt"
    status=$?
    [[ $status -eq 2 ]] || fail "'$args': exit status $status"
    [[ ! -s $E2E_TMP/out.txt && $(wc -l <"$E2E_TMP/err.txt") -eq 1 ]] ||
        fail "'$args': said '$(cat "$E2E_TMP/out.txt" "$E2E_TMP/err.txt")'"
    grep -q "usage: vorendal" "$E2E_TMP/err.txt" || fail "'$args': no usage in '$(cat "$E2E_TMP/err.txt")'"
done

export HOME=$E2E_TMP/home
export XDG_DATA_HOME=$E2E_TMP/home/data
mkdir -p "$HOME"
userdir=$XDG_DATA_HOME/vorendal
elsewhere=$E2E_TMP/elsewhere
mkdir -p "$elsewhere"

start_x

# First start: the data directory is made, a move is made and saved.
start_game "$elsewhere" "$installed"
wait_text 30 33 "Click to continue."
[[ -d $userdir ]] || fail "no per-user directory $userdir"
key space
wait_text 28 67 "Open Game"
click_frame 50 30  # board 1
wait_text 8 67 " 104 "
wait_text 12 67 "   0 "
shot_rgb before
read -r x1 y1 x2 y2 < <("$CHECK" move "$E2E_TMP/before.rgb" "$GAME_PIC" 1) || fail "no legal move seen"
click_frame "$x1" "$y1"
wait_board_changed "$E2E_TMP/before.png" || fail "choosing the tile at $x1,$y1 changed nothing"
click_frame "$x2" "$y2"
wait_text 12 67 "   1 "
tiles=$(text_at now 8 67 5)
[[ $tiles == " 103 " || $tiles == " 102 " ]] || fail "tiles after a move: '$tiles'"
key s
enter_name "Save game as:" INSTALL1
wait_file "$userdir/INSTALL1.TGM"
key Escape
expect_clean_exit "first start"
[[ -z $(ls -A "$elsewhere") ]] || fail "files left where the game was started: $(ls -A "$elsewhere")"
[[ ! -e $userdir/VORENDAL.PIC && ! -e $userdir/VORENDAL.HLP ]] || fail "data files copied into $userdir"

# Second start: the saved game opens with its counts.
start_game "$elsewhere" "$installed"
wait_text 30 33 "Click to continue."
key space
wait_text 28 67 "Open Game"
key o
enter_name "Open game:" INSTALL1
wait_text 12 67 "   1 "
wait_text 8 67 "$tiles"
key Escape
expect_clean_exit "second start"

# Without XDG_DATA_HOME the directory is ~/.local/share/vorendal; started
# beside VORENDAL.PIC the game makes none (no display: it ends at once).
home2=$E2E_TMP/home2
mkdir -p "$home2"
(cd "$elsewhere" && env -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME="$home2" \
    timeout 20 "$installed" </dev/null >/dev/null 2>&1)
[[ -d $home2/.local/share/vorendal ]] || fail "no ~/.local/share/vorendal without XDG_DATA_HOME"
home3=$E2E_TMP/home3
portable=$(make_game_dir)
(cd "$portable" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home3" XDG_DATA_HOME="$home3/data" \
    timeout 20 "$installed" </dev/null >/dev/null 2>&1)
[[ ! -e $home3 ]] || fail "a per-user directory made in portable mode"

echo "e2e install: 1 passed, 0 failed"
