#!/usr/bin/env bash
# A game played with real clicks: a legal jump found on the screenshot,
# the status panel after it, undo from the keyboard, Exit from the menu.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
CHECK=${3:?path of e2e_check}

shot_rgb() {
    screenshot "$E2E_TMP/$1.png"
    convert "$E2E_TMP/$1.png" -depth 8 "rgb:$E2E_TMP/$1.rgb" || fail "convert failed"
}
text_at() { "$CHECK" text "$E2E_TMP/$1.rgb" "$2" "$3" "$4"; }
# wait_text ROW COL TEXT: until the screen shows TEXT there.
wait_text() {
    for _ in $(seq 50); do
        shot_rgb now
        [[ $(text_at now "$1" "$2" ${#3}) == "$3" ]] && return 0
        sleep 0.2
    done
    fail "expected '$3' at row $1 column $2, saw '$(text_at now "$1" "$2" ${#3})'"
}

start_x
dir=$(make_game_dir)
start_game "$dir"
wait_text 30 33 "Click to continue."
click_frame 600 20
wait_text 8 67 " 104 "
wait_text 12 67 "   0 "

shot_rgb before
read -r x1 y1 x2 y2 < <("$CHECK" move "$E2E_TMP/before.rgb" "$GAME_PIC" 1) || fail "no legal move seen"
click_frame "$x1" "$y1"
sleep 0.3
click_frame "$x2" "$y2"
wait_text 12 67 "   1 "
tiles=$(text_at now 8 67 5)
[[ $tiles == " 103 " || $tiles == " 102 " ]] || fail "tiles after a move: '$tiles'"
# The count of movable tiles completes: a number, not "  --  ".
wait_text 15 67 "Possible"
for _ in $(seq 25); do
    shot_rgb now
    [[ $(text_at now 16 67 6) =~ ^\ +[0-9]+\ +$ ]] && break
    sleep 0.2
done
[[ $(text_at now 16 67 6) =~ ^\ +[0-9]+\ +$ ]] || fail "Possible still '$(text_at now 16 67 6)'"

key Left
wait_text 12 67 "   0 "
wait_text 8 67 " 104 "

# Exit from the first menu.
click_frame 100 70
sleep 0.3
click_frame 100 282
wait_exit 20
status=$?
[[ $status -eq 0 ]] || fail "Exit: exit status $status"
game_quiet || fail "the game printed something"

echo "e2e play: 1 passed, 0 failed"
