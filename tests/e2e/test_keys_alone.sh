#!/usr/bin/env bash
# A game from the title to its end with the keys alone, through the real
# keyboard: the main menu's frame to "Preference", the dialog's frame to
# "Single", the editor's cursor and its menu by F10 to "Play" (one tile:
# back to the main menu), the frame to board 7, then on the board the
# hint (T) and the board cursor to the cell its marks show, Space, until
# one tile is left; the best player's name, and Exit.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
[[ -x $CHECK ]] || fail "no e2e_check at '$CHECK'"

WHITE="255 255 255"
# white X Y WHAT: waits until the frame shows white there.
white() { wait_pixel "$1" "$2" "$WHITE" || fail "$3"; }
# The left edge of the main menu's frame round column J, row I of its grid.
menu_frame() {
    if (($2 < 5)); then
        white $((100 * $1 + 15)) $((80 * $2 + 60)) "$3"
    else
        white $((100 * $1 + 16)) 440 "$3"
    fi
}

start_x
dir=$(make_game_dir)
start_game "$dir"
wait_text 30 33 "Click to continue."
key space
wait_text 28 67 "Open Game"

# The main menu: the first key shows the frame on board 1; down to the
# buttons, right to "Preference".
key k
menu_frame 0 0 "no frame on board 1"
key k k k k k
menu_frame 0 5 "the frame did not go down to Exit"
key l l
menu_frame 2 5 "the frame did not go right to Preference"
key space
wait_text 10 35 "Preference"

# The dialog: shown on OK, then left to Default, up to "Single"; Space
# marks it, Enter is OK.
key j
white 442 326 "no frame round OK"
key j j j
white 106 326 "the frame did not go left to Default"
key i i i i
white 123 215 "the frame did not go up to Single"
key space
white 134 215 "Space did not mark Single"
key Return
wait_gone 10 35 "Preference"
wait_text 28 67 "Open Game"
menu_frame 2 5 "the frame did not come back on Preference"

# The editor: its cursor on the first cell, a tile put there by Space;
# F10 and the Edit menu down to "Play", which with one tile goes back to
# the main menu.
key l
menu_frame 3 5 "the frame did not go right to Edit Board"
key space
wait_text 5 12 "  Edit"
wait_text 8 67 "   0 "
key l
white 74 115 "no cursor on the editor's first cell"
key space
wait_text 8 67 "   1 "
key F10
wait_text 7 12 "New"
key k k k k k
white 70 208 "\"Play\" not lit"
key Return
wait_text 28 67 "Open Game"

# The main menu afresh: the frame shown on board 1, then to board 7.
key l
menu_frame 0 0 "no frame on board 1 after the editor"
key l k
menu_frame 1 1 "the frame did not reach board 7"
key Return
wait_text 8 67 "  60 "

# The board: the cursor shown on the first cell, (5,1); then for each move
# the hint's marks, the keys from the cursor to its landing cell, Space.
key j
white 218 113 "no cursor on board 7's first cell"
moves=0
while [[ $(text_at now 8 67 5) != "   1 " ]]; do
    ((moves < 60)) || fail "60 moves and still $(text_at now 8 67 5) tiles"
    count=$(text_at now 12 67 5)
    key t
    way=
    for _ in $(seq 100); do
        shot_rgb hint
        way=$("$CHECK" steer "$E2E_TMP/hint.rgb" "$GAME_PIC" 7) && break
        way=
        sleep 0.2
    done
    [[ -n $way ]] || fail "no hint seen after move $moves: $("$CHECK" steer "$E2E_TMP/hint.rgb" "$GAME_PIC" 7)"
    # shellcheck disable=SC2086 # one key a word
    key $way
    wait_match 12 67 5 "^ *$((moves + 1)) $"
    moves=$((moves + 1))
    [[ $(text_at now 12 67 5) != "$count" ]] || fail "the move count stayed at $count"
done

# One tile left: "You did it!", then the best player's name.
wait_text 14 34 "You did it!"
key space
enter_name "You're the best player. Name:" KEYS
wait_file "$dir/VORENDAL.HIS"
grep -q KEYS "$dir/VORENDAL.HIS" || fail "the name is not in VORENDAL.HIS"
key x
expect_clean_exit "Exit"

echo "e2e keys alone: 1 passed, 0 failed ($moves moves)"
