#!/usr/bin/env bash
# The preferences dialog as a new player uses it: a colour scheme, a level
# and a switch chosen with the mouse, saved, then OK; VORENDAL.PRF byte
# for byte.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
[[ -x $CHECK ]] || fail "no e2e_check at '$CHECK'"

# The middle of the marker of a radio or check box whose caption starts
# at ROW COL, and of a push button's caption.
marker() { click_frame $((8 * $2 - 26)) $((16 * $1 - 9)); }
button() { click_frame $((8 * $2 + 28)) $((16 * $1 - 8)); }

start_x
dir=$(make_game_dir)
start_game "$dir"
to_board_one

key p
wait_text 10 35 "Preference"
marker 17 20   # "Gray, too"
marker 17 35   # "Hard"
marker 16 48   # "Ask 'Save change?'"
button 21 30   # "  Save  "
expected=$(printf ' 7 %11s 1 %11s 1 %11s 4 \r\n' '' '' '' | od -An -tx1)
end=$((SECONDS + 30))
until [[ $(od -An -tx1 "$dir/VORENDAL.PRF" 2>/dev/null) == "$expected" ]]; do
    ((SECONDS < end)) || fail "VORENDAL.PRF after Save: $(od -c "$dir/VORENDAL.PRF")"
    sleep 0.1
done
wait_text 10 35 "Preference"   # Save keeps the dialog open
button 21 58   # "   OK   "
wait_gone 10 35 "Preference"
wait_text 8 67 " 104 "         # the game screen again

key x
expect_clean_exit "Exit"
[[ $(od -An -tx1 "$dir/VORENDAL.PRF") == "$expected" ]] || fail "VORENDAL.PRF changed on exit"
[[ ! -e $dir/VORENDAL.PRF.tmp ]] || fail "a temporary file was left behind"
