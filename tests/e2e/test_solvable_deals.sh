#!/usr/bin/env bash
# Solvable deals in the real window: a new "Rainbow" "Harder" game on
# board 7, whose way down the hint knows from the first move: T after T
# shows the marks of a move at once, and the move played by a click. (The
# deals made ahead are the screen tests': on a sanitizer's build the idle
# thread within its quiet limit takes minutes for one.)
set -uo pipefail
source "$(dirname "$0")/lib.sh"
[[ -x $CHECK ]] || fail "no e2e_check at '$CHECK'"

start_x
dir=$(make_game_dir)
rm -f "$dir/VORENDAL.OPT"  # solvable deals, as a new player has them
printf '%-14s%-14s%-14s%s\r\n' " 6 " " 0 " " 1 " " 5 " >"$dir/VORENDAL.PRF"
start_game "$dir"
to_main_menu
click_frame 150 110  # board 7
wait_text 12 67 "   0 "

for ((moves = 1; moves <= 12; ++moves)); do
    shot_rgb before
    key t
    wait_board_changed "$E2E_TMP/before.png" || fail "T changed nothing before move $moves"
    shot_rgb hint
    read -r x1 y1 x2 y2 < <("$CHECK" hinted "$E2E_TMP/hint.rgb" "$GAME_PIC" 7 "$E2E_TMP/before.rgb") ||
        fail "no hint's marks before move $moves: '$(text_at hint 14 26 28)'"
    # The hint selected the tile. Where the two cells could jump onto each
    # other the jump read may be the other way round: the click on its
    # landing cell then only took the selection; T again, and the other.
    click_frame "$x2" "$y2"
    if ! shows_text 12 67 "$(printf '%4d ' "$moves")" 5; then
        shot_rgb unselected
        key t
        wait_board_changed "$E2E_TMP/unselected.png" || fail "T changed nothing again before move $moves"
        click_frame "$x1" "$y1"
        wait_text 12 67 "$(printf '%4d ' "$moves")"
    fi
done

type_keys x
expect_clean_exit "Exit"
