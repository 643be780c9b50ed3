#!/usr/bin/env bash
# The help as a new player reads it: opened from the game, every topic
# stepped through with the mouse on "Next", back to the index after the
# last, out by "   Exit Help" to the game again.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
[[ -x $CHECK ]] || fail "no e2e_check at '$CHECK'"

hlp=$(dirname "$GAME_PIC")/VORENDAL.HLP
[[ -f $hlp ]] || fail "no VORENDAL.HLP beside VORENDAL.PIC"
# The first line of every topic, as the file holds them.
mapfile -t firsts < <(tail -c +3 "$hlp" | tr -d '\r' |
    awk 'BEGIN { RS = "\\\\\n" } NF { split($0, l, "\n"); print l[1] }')
((${#firsts[@]} == 9)) || fail "VORENDAL.HLP holds ${#firsts[@]} topics"
# Each "Next" is seen by the new first line: no two topics in a row share it.
for k in $(seq 1 8); do
    [[ ${firsts[$k]} != "${firsts[$((k - 1))]}" ]] || fail "topics $k and $((k + 1)) start alike"
done

start_x
dir=$(make_game_dir)
start_game "$dir"
to_board_one

key question
wait_text 3 34 "Vorendal Help"
wait_text 29 29 "Click on a topic for help."
click_frame 320 102            # "  Introduction"
for k in $(seq 0 8); do
    wait_text 2 2 "${firsts[$k]}"
    wait_text 29 63 "Next"
    click_frame 515 455        # "Next"
done
wait_text 3 34 "Vorendal Help"   # Next on the last topic: the index
click_frame 320 390            # "   Exit Help"
wait_text 8 67 " 104 "

key x
expect_clean_exit "Exit"
