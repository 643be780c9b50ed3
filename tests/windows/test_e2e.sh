#!/usr/bin/env bash
# The Windows game under Wine on Xvfb, unpacked from its zip: it answers
# --version and --help in a terminal, shows its window "Vorendal", the
# title and the main menu, and plays in its own folder. A game the Linux
# build saved opens there; the first legal jump is played and the game
# saved under a typed name, and that file is byte for byte what the Linux
# build writes after the same jump at the same time on the game's clock.
# Without VORENDAL.PIC it says so in a message box as well. Then that game, given as the program's argument under a name of wide
# characters (as Explorer hands over a file dropped on the program or
# opened with it), opens after the title and "Save" writes it back. The
# board cursor moves in the window, and Escape there ends the game's own
# process within a second.
# Usage: test_e2e.sh ZIP LINUX_GAME VORENDAL.PIC E2E_CHECK   (Wine set up by run.sh)
set -uo pipefail
zip=$(realpath "$1")
linux_game=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh" "$linux_game" "$3" "$4"
[[ -x $CHECK ]] || fail "no e2e_check at '$CHECK'"
[[ -f $zip ]] || fail "no zip at '$zip'"

# The game's clock "MM:SS" as seconds.
seconds_of() { echo $((10#${1%%:*} * 60 + 10#${1##*:})); }
# The playing time a saved game holds (its minutes and seconds lines).
saved_seconds() { echo $(($(sed -n 187p "$1" | tr -d '\r ') * 60 + $(sed -n 208p "$1" | tr -d '\r '))); }

# exit_game WHAT: x on the game screen, then the game must end well.
exit_game() {
    type_keys x
    wait_exit 60
    local status=$?
    [[ $status -eq 0 ]] || fail "$1: exit status $status"
}

# open_game NAME: from the title screen, "Open Game" on the main menu.
open_game() {
    to_main_menu
    click_frame 600 440
    enter_name "Open game:" "$1"
    wait_text 12 67 "   0 "
}

# jump_and_save AT NAME: the first legal jump on the screen (noted in
# MOVE), then, the moment the clock turns to AT seconds, "Save As" NAME. The save's clock is its caller's to check: the turn can be missed.
jump_and_save() {
    shot_rgb before
    MOVE=$("$CHECK" move "$E2E_TMP/before.rgb" "$GAME_PIC" 1) || fail "no legal move seen"
    jump before
    wait_text 12 67 "   1 "
    local clock shown
    for _ in $(seq 600); do
        shot_rgb clock
        clock=$(text_at clock 24 68 5)
        [[ $clock =~ ^[0-9][0-9]:[0-9][0-9]$ ]] || fail "no clock: '$clock'"
        shown=$(seconds_of "$clock")
        ((shown < $1)) || break
        sleep 0.05
    done
    ((shown == $1)) || fail "the clock shows $clock, past $1 s, before the save"
    # "Save As...": the game has the name it was opened under. The name
    # goes in at once, not to miss the second; the file is the save's sign.
    type_keys v
    wait_text 13 25 "Save game as:"
    type_keys "$2"
    key Return
}

start_x

# The zip unpacked: the programs, SDL2, the data and the text.
folder=$E2E_TMP/unpacked
mkdir -p "$folder"
(cd "$folder" && unzip -q "$zip") || fail "cannot unpack $zip"
game=$folder/Vorendal
for f in vorendal.exe vorendal-solve.exe SDL2.dll VORENDAL.PIC VORENDAL.HLP README.txt; do
    [[ -f $game/$f ]] || fail "the zip has no $f"
done
grep -q PerMonitorV2 "$game/vorendal.exe" || fail "vorendal.exe declares no DPI awareness"
# Boards dealt at once as the set-up rules deal them, and no deals made
# ahead into the folder, whose files the test compares.
printf 'SolvableDeals=0\r\n' >"$game/VORENDAL.OPT"

# Asked in a terminal, the windowed program answers there.
version=$(wine "$game/vorendal.exe" --version 2>/dev/null | tr -d '\r')
[[ $version == "vorendal 1.0.0" ]] || fail "--version: '$version'"
help=$(wine "$game/vorendal.exe" --help 2>/dev/null | tr -d '\r')
[[ $help == *"usage: vorendal [--help | --version | FILE]"* && $help == *'%APPDATA%\Vorendal'* ]] || fail "--help: '$help'"

# Without VORENDAL.PIC (the program and SDL2.dll alone in a folder,
# started from an empty one) the game says so on its output and in a
# message box, which it waits for, then ends with status 1, making no
# folder of its own anywhere.
bare=$E2E_TMP/bare
mkdir -p "$bare" "$E2E_TMP/bare-start"
cp "$game/vorendal.exe" "$game/SDL2.dll" "$bare/"
printf '#!/bin/sh\nexec wine "%s/vorendal.exe"\n' "$bare" >"$E2E_TMP/bare-wine"
chmod +x "$E2E_TMP/bare-wine"
start_game "$E2E_TMP/bare-start" "$E2E_TMP/bare-wine"  # the box is a window "Vorendal"
alive "$GAME_PID" || fail "no pictures: the game did not wait for its message box"
tr -d '\r' <"$GAME_LOG" | grep -qx "Can't find VORENDAL.PIC file." || fail "no pictures: did not print the message"
key Return
wait_exit 30
status=$?
[[ $status -eq 1 ]] || fail "no pictures: exit status $status after the message box"
made=$(find "${WINEPREFIX:?}/drive_c/users" -iname vorendal; ls -A "$E2E_TMP/bare-start")
[[ -z $made && $(ls -A "$bare" | wc -l) -eq 2 ]] || fail "no pictures: made $made $(ls -A "$bare")"

# The Linux build saves a new game on board 1 as START.TGM.
linux=$(make_game_dir)
start_game "$linux"
to_board_one
type_keys s
enter_name "Save game as:" START
wait_file "$linux/START.TGM"
exit_game "Linux, saving START"
start_clock=$(saved_seconds "$linux/START.TGM")
# The clock both saves are made at: time enough for Wine's start.
at=$((start_clock + 25))

# The Linux build opens it, jumps and saves as LINUX.TGM.
for try in 1 2 3; do
    rm -f "$linux/LINUX.TGM"
    start_game "$linux"
    open_game START
    jump_and_save "$at" LINUX
    linux_move=$MOVE
    wait_file "$linux/LINUX.TGM"
    exit_game "Linux, saving LINUX"
    (($(saved_seconds "$linux/LINUX.TGM") == at)) && break
    e2e_log "Linux: the save missed the clock's second; again ($try)"
done
(($(saved_seconds "$linux/LINUX.TGM") == at)) || fail "the Linux save never hit $at s"

# Windows: the game started from elsewhere still plays in its own folder,
# which holds VORENDAL.PIC; the Linux game put there as a player would.
cp "$linux/START.TGM" "$game/"
cat >"$E2E_TMP/vorendal-wine" <<EOF
#!/bin/sh
exec wine "$game/vorendal.exe"
EOF
chmod +x "$E2E_TMP/vorendal-wine"
elsewhere=$E2E_TMP/elsewhere
mkdir -p "$elsewhere"
for try in 1 2 3; do
    rm -f "$game/WINDOWS.TGM"
    # Wine's first start in a prefix is slow: up to a minute for the window.
    start_game "$elsewhere" "$E2E_TMP/vorendal-wine"
    open_game START
    jump_and_save "$at" WINDOWS
    windows_move=$MOVE
    wait_file "$game/WINDOWS.TGM"
    exit_game "Windows, saving WINDOWS"
    (($(saved_seconds "$game/WINDOWS.TGM") == at)) && break
    e2e_log "Windows: the save missed the clock's second; again ($try)"
done
(($(saved_seconds "$game/WINDOWS.TGM") == at)) || fail "the Windows save never hit $at s"

[[ $windows_move == "$linux_move" ]] || fail "the jumps differ: Windows $windows_move, Linux $linux_move"
cmp "$game/WINDOWS.TGM" "$linux/LINUX.TGM" || fail "WINDOWS.TGM is not what the Linux build saved"
[[ -z $(ls -A "$elsewhere") ]] || fail "files where the game was started: $(ls "$elsewhere")"
[[ -z $(find "$game" -name '*.tmp') ]] || fail "temporary files left: $(ls "$game" | tr '\n' ' ')"

# The file given as Windows gives it: a path of wide characters beyond the
# ANSI code page, its name in another case. The title, then that game;
# "Save" writes it back there, and nothing into the game's folder.
given="$elsewhere/ゲーム Ωmega.tgm"
cp "$game/WINDOWS.TGM" "$given"
cp "$given" "$E2E_TMP/given-before.TGM"
ls "$game" >"$E2E_TMP/game-files-before.txt"
windows_path="$(winepath -w "$elsewhere" 2>/dev/null)\\ゲーム ΩMEGA.TGM"
cat >"$E2E_TMP/vorendal-wine-file" <<EOF
#!/bin/sh
exec wine "$game/vorendal.exe" "$windows_path"
EOF
chmod +x "$E2E_TMP/vorendal-wine-file"
start_game "$elsewhere" "$E2E_TMP/vorendal-wine-file"
wait_text 30 33 "Click to continue."
click_frame 600 20
wait_text 12 67 "   1 "
shot_rgb given
[[ $(text_at given 28 67 9) != "Open Game" ]] || fail "Windows: the main menu, not the game given"
jump given
wait_text 12 67 "   2 "
type_keys s
for _ in $(seq 100); do
    cmp -s "$given" "$E2E_TMP/given-before.TGM" || break
    sleep 0.1
done
cmp -s "$given" "$E2E_TMP/given-before.TGM" && fail "Windows: Save did not write the game given back"
exit_game "Windows, the game given"
[[ $(ls -A "$elsewhere") == "ゲーム Ωmega.tgm" ]] || fail "files where the game was started: $(ls -A "$elsewhere")"
ls "$game" | cmp -s - "$E2E_TMP/game-files-before.txt" ||
    fail "Windows: files in the game's folder changed: $(ls "$game" | tr '\n' ' ')"
rm "$given"

# The board cursor of the keys, in the Windows window: shown on the first
# cell of board 1's top row, then one cell right (white where its frame is,
# on each cell's left edge halfway down).
start_game "$elsewhere" "$E2E_TMP/vorendal-wine"
open_game START
type_keys j
wait_pixel 74 113 "255 255 255" || fail "Windows: no board cursor after J"
type_keys l
wait_pixel 110 113 "255 255 255" || fail "Windows: L did not move the board cursor"

# Escape on the game screen, the hint thinking: the game's own process
# ends at once. (Wine's own processes of the prefix, explorer.exe,
# services.exe and wineserver, end about 2 s after any program's end.)
escaped=$(date +%s%N)
key Escape
wait_exit 60
status=$?
ended_ms=$((($(date +%s%N) - escaped) / 1000000))
[[ $status -eq 0 ]] || fail "Windows, Escape: exit status $status"
((ended_ms < 1000)) || fail "Windows: the game ended $ended_ms ms after Escape"

# vorendal-solve for Windows reads the game the Windows build saved.
solved=$(wine "$game/vorendal-solve.exe" --seconds 30 "$game/WINDOWS.TGM" 2>/dev/null | head -n 1 | tr -d '\r')
[[ $solved == solvable || $solved == unsolvable || $solved == undecided ]] || fail "vorendal-solve: '$solved'"

echo "windows e2e: 2 passed, 0 failed"
