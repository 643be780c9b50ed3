#!/usr/bin/env bash
# The game played with a game controller through SDL's game controller
# API: a virtual controller plugged in once the window is up, its buttons
# and stick on the title, the board, a pull-down and a dialog; pulled out
# and plugged in again while the game goes on. The board cursor's keys on
# the real keyboard as well.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
[[ -x $CHECK ]] || fail "no e2e_check at '$CHECK'"
PAD_GAME=$(dirname "$CHECK")/e2e_pad_game
[[ -x $PAD_GAME ]] || fail "no e2e_pad_game at '$PAD_GAME'"

export VORENDAL_PAD_PIPE=$E2E_TMP/pad
mkfifo "$VORENDAL_PAD_PIPE" || fail "no pipe for the controller"
: >"$VORENDAL_PAD_PIPE.done"

# pad LINE: hands the controller one line and waits until it is done.
pad() {
    local before
    before=$(wc -l <"$VORENDAL_PAD_PIPE.done")
    timeout 10 sh -c 'echo "$1" >"$2"' sh "$*" "$VORENDAL_PAD_PIPE" || fail "the controller took no '$*'"
    for _ in $(seq 100); do
        (($(wc -l <"$VORENDAL_PAD_PIPE.done") > before)) && break
        sleep 0.1
    done
    local answer
    answer=$(tail -n 1 "$VORENDAL_PAD_PIPE.done")
    [[ $answer == "$*" ]] || fail "the controller answered '$answer' to '$*'"
}

WHITE="255 255 255"
# The first cells of board 1's top row, (1,1), (2,1) and (3,1): the left
# edge of each picture, halfway down, where the cursor's frame is white.
CELL1="74 113" CELL2="110 113" CELL3="146 113"

start_x
dir=$(make_game_dir)
start_game "$dir" "$PAD_GAME"
pad attach

# A on the title goes on, as a key does.
wait_text 30 33 "Click to continue."
pad press a
wait_text 28 67 "Open Game"
click_frame 50 30
wait_text 8 67 " 104 "

# The D-pad shows the board cursor on the first cell, then moves it; so
# does the stick.
pad press dpright
wait_pixel $CELL1 "$WHITE" || fail "no cursor on the first cell"
pad press dpright
wait_pixel $CELL2 "$WHITE" || fail "the cursor did not go right"
[[ $(pixel_at "$E2E_TMP/wait.png" $CELL1) != "$WHITE" ]] || fail "the cursor stayed on the first cell too"
pad stick 30000 0
pad stick 0 0
wait_pixel $CELL3 "$WHITE" || fail "the stick did not move the cursor"

# The keys move it too: J left, L right.
key j
wait_pixel $CELL2 "$WHITE" || fail "J did not move the cursor left"
key l
wait_pixel $CELL3 "$WHITE" || fail "L did not move the cursor right"

# The pointer moved over the board takes the cursor away.
move_frame 300 300
for _ in $(seq 50); do
    screenshot "$E2E_TMP/gone.png"
    [[ $(pixel_at "$E2E_TMP/gone.png" $CELL3) != "$WHITE" ]] && break
    sleep 0.2
done
[[ $(pixel_at "$E2E_TMP/gone.png" $CELL3) != "$WHITE" ]] || fail "the pointer left the cursor on the board"

# A jump, undone and redone with the shoulders; B on the board leaves
# nothing.
jump before
wait_text 12 67 "   1 "
pad press leftshoulder
wait_text 12 67 "   0 "
pad press b
pad press rightshoulder
wait_text 12 67 "   1 "

# Start opens the first menu; the D-pad goes down to "Save As...", A
# chooses it; B cancels the name it asks for.
shot_rgb menu
pad press start
wait_changed "$E2E_TMP/menu.png" || fail "Start opened no menu"
for _ in 1 2 3 4 5 6; do pad press dpdown; done
pad press a
wait_text 13 25 "Save game as:"
pad press b
for _ in $(seq 50); do
    shot_rgb now
    [[ $(text_at now 13 25 13) != "Save game as:" ]] && break
    sleep 0.2
done
[[ $(text_at now 13 25 13) != "Save game as:" ]] || fail "B did not cancel the name"
[[ $(text_at now 12 67 5) == "   1 " ]] || fail "the game changed under the cancelled name"
# Again, a name typed and A for Enter: the game is saved.
pad press start
for _ in 1 2 3 4 5 6; do pad press dpdown; done
pad press a
wait_text 13 25 "Save game as:"
type_keys PADGAME
pad press a
wait_for 10 test -s "$dir/PADGAME.TGM" || fail "no PADGAME.TGM saved"

# Pulled out, the game goes on with the keyboard; plugged in again, it is
# taken again.
pad detach
key Left
wait_text 12 67 "   0 "
pad attach
pad press rightshoulder
wait_text 12 67 "   1 "

close_window
expect_clean_exit "closing the window"

echo "e2e controller: 1 passed, 0 failed"
