#!/usr/bin/env bash
# The real game in a real window: the title, board 1 with every tile
# picture at its cell, and the ways out (Escape, closing the window, no
# pictures, no display).
set -uo pipefail
source "$(dirname "$0")/lib.sh"
[[ -x $CHECK ]] || fail "no e2e_check at '$CHECK'"

wait_title() { wait_text 30 33 "Click to continue."; }
wait_tile_label() { wait_text 7 68 "Tile"; }

start_x

# Title screen, then board 1.
dir=$(make_game_dir)
start_game "$dir"
for _ in $(seq 50); do
    shot_rgb title
    [[ $(text_at title 30 33 18) == "Click to continue." ]] && break
    sleep 0.2
done
[[ $(text_at title 30 33 18) == "Click to continue." ]] || fail "no 'Click to continue.'"
[[ $(text_at title 2 32 11) == "Welcome to " ]] || fail "no welcome line"
key space
wait_text 28 67 "Open Game"  # the main menu after the title
click_frame 50 30  # board 1
for _ in $(seq 50); do
    shot_rgb board
    out=$("$CHECK" cells "$E2E_TMP/board.rgb" "$GAME_PIC" 1) && break
    sleep 0.2
done
[[ $out == "104 cells" ]] || fail "board 1 not shown: $out"
[[ $(text_at board 7 68 4) == "Tile" ]] || fail "no Tile label"
[[ $(text_at board 8 67 5) == " 104 " ]] || fail "tile count: '$(text_at board 8 67 5)'"
key Escape
expect_clean_exit "Escape"
xdotool search --name '^Vorendal$' >/dev/null 2>&1 && fail "a window is left behind"

# Closing the window on the game screen ends the game too.
dir=$(make_game_dir)
start_game "$dir"
wait_title  # before the close
key space
wait_text 28 67 "Open Game"  # the main menu before the close
click_frame 50 30
wait_tile_label  # the game screen before the close
close_window
expect_clean_exit "close"

# Without its pictures the game says so and ends.
empty=$(mktemp -d "$E2E_TMP/empty.XXXXXX")
out=$(cd "$empty" && timeout 20 "$GAME_BIN" 2>&1 </dev/null)
status=$?
[[ $status -ne 0 && $status -ne 124 ]] || fail "no pictures: exit status $status"
[[ $out == "Can't find VORENDAL.PIC file." ]] || fail "no pictures: said '$out'"
xdotool search --name '^Vorendal$' >/dev/null 2>&1 && fail "a window is left behind"
# ... and makes no per-user directory on the way, by either variable.
for xdg in set unset; do
    home=$(mktemp -d "$E2E_TMP/home.XXXXXX")
    if [[ $xdg == set ]]; then
        out=$(cd "$empty" && HOME=$home XDG_DATA_HOME=$home/data timeout 20 "$GAME_BIN" 2>&1 </dev/null)
    else
        out=$(cd "$empty" && env -u XDG_DATA_HOME HOME="$home" timeout 20 "$GAME_BIN" 2>&1 </dev/null)
    fi
    [[ $out == "Can't find VORENDAL.PIC file." ]] || fail "no pictures, XDG_DATA_HOME $xdg: said '$out'"
    made=$(find "$home" "$empty" -mindepth 1)
    [[ -z $made ]] || fail "no pictures, XDG_DATA_HOME $xdg: made $made"
done

# Without a display at all.
out=$(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$GAME_BIN" 2>&1 </dev/null)
status=$?
[[ $status -ne 0 && $status -ne 124 ]] || fail "no display: exit status $status"
[[ $out == "Vorendal requires VGA and mouse." ]] || fail "no display: said '$out'"

echo "e2e start: 4 passed, 0 failed"
