#!/usr/bin/env bash
# The installed game: `cmake --install` into a fresh prefix, the program
# answering --help and --version, started from an unrelated directory it
# plays in the per-user data directory, with its pictures and help from
# the prefix; a game saved there is opened again by a second start, and
# by a start given its file as the desktop starts it. Saved games and
# boards are of the game's own file types, which its desktop entry opens.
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
    share/icons/hicolor/16x16/apps/vorendal.png share/icons/hicolor/256x256/apps/vorendal.png \
    share/mime/packages/invalid.vorendal.Vorendal.xml; do
    [[ -f $prefix/$f ]] || fail "not installed: $f"
done
# The tile pictures the screen is read with are the installed ones.
GAME_PIC=$prefix/share/vorendal/VORENDAL.PIC

# The terminal options; anything else is a one-line usage error, status 2.
out=$("$installed" --help 2>&1)
status=$?
[[ $status -eq 0 && $(head -n 1 <<<"$out") == "usage: vorendal [--help | --version | FILE]" ]] ||
    fail "--help: status $status, said '$out'"
grep -q "^FILE, a saved game (.TGM) or a board (.BRD) of any folder, opens after" <<<"$out" ||
    fail "--help says nothing of FILE: '$out'"
out=$("$installed" --version 2>&1)
[[ $? -eq 0 && $out =~ ^vorendal\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version said '$out'"
for args in "--bogus" "a.tgm b.tgm" "--help --version" "-- a.tgm b.tgm"; do
    # shellcheck disable=SC2086
    "$installed" $args >"$E2E_TMP/out.txt" 2>"$E2E_TMP/err.txt"
    status=$?
    [[ $status -eq 2 ]] || fail "'$args': exit status $status"
    [[ ! -s $E2E_TMP/out.txt && $(wc -l <"$E2E_TMP/err.txt") -eq 1 ]] ||
        fail "'$args': said '$(cat "$E2E_TMP/out.txt" "$E2E_TMP/err.txt")'"
    grep -q "usage: vorendal" "$E2E_TMP/err.txt" || fail "'$args': no usage in '$(cat "$E2E_TMP/err.txt")'"
done

# The file types: *.tgm a saved game, *.brd a board, in any case, as the
# desktop finds them from the prefix alone; the desktop entry opens both
# and hands the program the file.
mimes=$E2E_TMP/mimes
mkdir -p "$mimes/data"
update-mime-database "$prefix/share/mime" >"$E2E_TMP/mime.log" 2>&1 ||
    { show_log "update-mime-database" "$E2E_TMP/mime.log"; fail "update-mime-database"; }
update-desktop-database "$prefix/share/applications" ||
    fail "update-desktop-database"
for f in GAME1.TGM game2.tgm "My Game.Tgm" BOARD.BRD mine.brd Edge.bRd notes.txt; do
    case $f in
    *.[Tt][Gg][Mm]) want=application/x-vorendal-game ;;
    *.[Bb][Rr][Dd]) want=application/x-vorendal-board ;;
    *) want=text/plain ;;
    esac
    # Text, as the game writes them: the type must come from the name.
    printf ' 8 \r\n 3 \r\n' >"$mimes/$f"
    # Both ways xdg-mime asks: File::MimeInfo's mimetype, and GLib's gio
    # as on GNOME (which alone keeps to a glob's case rule).
    for desktop in "" GNOME; do
        got=$(XDG_CURRENT_DESKTOP=$desktop XDG_DATA_DIRS=$prefix/share:/usr/share XDG_DATA_HOME=$mimes/data \
            xdg-mime query filetype "$mimes/$f")
        [[ $got == "$want" ]] || fail "xdg-mime${desktop:+ ($desktop)}: '$f' is '$got', not $want"
    done
done
for type in application/x-vorendal-game application/x-vorendal-board; do
    got=$(XDG_DATA_DIRS=$prefix/share:/usr/share XDG_DATA_HOME=$mimes/data XDG_CONFIG_HOME=$mimes/config \
        xdg-mime query default "$type")
    [[ $got == invalid.vorendal.Vorendal.desktop ]] || fail "xdg-mime: $type opens with '$got'"
    awk -v t="$type" 'index($0, "type=\"" t "\"") { on = 1 } on && /<comment>[^<]+</ { found = 1 }
        /<\/mime-type>/ { on = 0 } END { exit !found }' "$prefix/share/mime/packages/invalid.vorendal.Vorendal.xml" ||
        fail "$type has no comment"
done
grep -qx 'Exec=vorendal %f' "$prefix/share/applications/invalid.vorendal.Vorendal.desktop" ||
    fail "the desktop entry hands no file to the program"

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

# Third start, as the desktop starts it for the saved game, from another
# folder: the game, not the main menu; "Save" writes it back there.
cp "$userdir/INSTALL1.TGM" "$elsewhere/From Files.tgm"
cp "$elsewhere/From Files.tgm" "$E2E_TMP/before-save.TGM"
start_game "$elsewhere" "$installed" "$elsewhere/From Files.tgm"
wait_text 30 33 "Click to continue."
key space
wait_text 12 67 "   1 "
wait_text 8 67 "$tiles"
key Left
wait_text 12 67 "   0 "
key s
wait_for 10 sh -c '! cmp -s "$1" "$2"' - "$elsewhere/From Files.tgm" "$E2E_TMP/before-save.TGM" ||
    fail "Save did not write the game back to its file"
key Escape
expect_clean_exit "start with a file"
[[ $(ls -A "$elsewhere") == "From Files.tgm" ]] || fail "files where the game was started: $(ls -A "$elsewhere")"
rm "$elsewhere/From Files.tgm"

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
