#!/usr/bin/env bash
# A game played with real clicks: a legal jump found on the screenshot,
# the status panel after it, the four arrow keys (Undo, Redo, Undo All,
# Redo All) through the real keyboard, Exit from the menu.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
[[ -x $CHECK ]] || fail "no e2e_check at '$CHECK'"

start_x
dir=$(make_game_dir)
start_game "$dir"
to_board_one
wait_text 12 67 "   0 "

jump before
wait_text 12 67 "   1 "
tiles=$(text_at now 8 67 5)
[[ $tiles == " 103 " || $tiles == " 102 " ]] || fail "tiles after a move: '$tiles'"
# The count of movable tiles completes: a number, not "  --  ".
wait_text 15 67 "Possible"
wait_match 16 67 6 '^ +[0-9]+ +$'

# The arrows: Left undoes one move, Right redoes one, Up undoes all,
# Down redoes all (the move count is on row 12).
key Left
wait_text 12 67 "   0 "
wait_text 8 67 " 104 "
key Right
wait_text 12 67 "   1 "
[[ $(text_at now 8 67 5) == "$tiles" ]] || fail "tiles after Redo: '$(text_at now 8 67 5)'"
jump second
wait_text 12 67 "   2 "
key Up
wait_text 12 67 "   0 "
wait_text 8 67 " 104 "
key Down
wait_text 12 67 "   2 "
key Left
wait_text 12 67 "   1 "
key Right
wait_text 12 67 "   2 "
key Right  # nothing left to redo
key Left
wait_text 12 67 "   1 "

# Exit from the first menu.
click_frame 100 70
wait_text 18 12 "Exit"
click_frame 100 282
expect_clean_exit "Exit"

echo "e2e play: 1 passed, 0 failed"
