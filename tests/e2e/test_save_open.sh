#!/usr/bin/env bash
# A game saved and opened again as a new player would: the title clicked
# away, board 1 chosen on the main menu, one legal jump, "Save" under a
# name typed on the real keyboard, Exit; then the game started again and
# the file opened from the main menu's "Open Game". The screen (counts,
# clock, every cell) and the file must be what the first run left.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
[[ -x $CHECK ]] || fail "no e2e_check at '$CHECK'"

# The cells of board 1 as the screen shows them, a row a line.
board_shown() { "$CHECK" board "$E2E_TMP/$1.rgb" "$GAME_PIC" 1; }
# The same cells as a saved game holds them (line r * 21 + c + 1 is
# cell c of row r; columns 19 and 20 hold the row's first and last cell).
board_in_file() {
    tr -d '\r ' <"$1" | awk '
        { v[NR - 1] = $1 }
        END {
            rows = 8 + v[1 * 21 + 18]
            for (r = 1; r <= rows; ++r) {
                line = ""
                for (c = v[r * 21 + 19]; c <= v[r * 21 + 20]; ++c)
                    line = line (v[r * 21 + c] == 8 ? "." : v[r * 21 + c])
                print line
            }
        }'
}
# seconds_of "MM:SS"
seconds_of() { echo $((10#${1%%:*} * 60 + 10#${1##*:})); }

start_x
dir=$(make_game_dir)

# The first run: play one move and save it as "mygame".
start_game "$dir"
to_board_one
jump before
wait_text 12 67 "   1 "
shot_rgb moved
tiles=$(text_at moved 8 67 5)
board=$(board_shown moved) || fail "the board after the move cannot be read: $board"
type_keys s
enter_name "Save game as:" mygame
wait_file "$dir/mygame.TGM"
saved_clock=$(($(sed -n 187p "$dir/mygame.TGM" | tr -d '\r ') * 60 + $(sed -n 208p "$dir/mygame.TGM" | tr -d '\r ')))
type_keys x
expect_clean_exit "Exit after Save"
cp "$dir/mygame.TGM" "$E2E_TMP/first.TGM"
lines=$(wc -l <"$dir/mygame.TGM")
# 231 board lines, then the history: row 0 and the move, 9 lines each.
[[ $lines -eq 249 ]] || fail "mygame.TGM has $lines lines, not 249"
[[ $(board_in_file "$dir/mygame.TGM") == "$board" ]] || fail "the file's cells are not the screen's"
[[ $(ls "$dir" | grep -vx VORENDAL.OPT) == $'VORENDAL.HLP\nVORENDAL.PIC\nmygame.TGM' ||
   $(ls "$dir" | grep -vx VORENDAL.OPT) == $'VORENDAL.PIC\nmygame.TGM' ]] ||
    fail "files left after saving: $(ls "$dir" | tr '\n' ' ')"

# The second run: open it from the main menu.
start_game "$dir"
to_main_menu
click_frame 600 440  # "Open Game"
enter_name "Open game:" mygame
wait_text 12 67 "   1 "
shot_rgb opened
[[ $(text_at opened 8 67 5) == "$tiles" ]] || fail "tiles after opening: '$(text_at opened 8 67 5)', saved '$tiles'"
opened_board=$(board_shown opened) || fail "the opened board cannot be read: $opened_board"
[[ $opened_board == "$board" ]] || fail "the opened board differs from the saved one:"$'\n'"$opened_board"$'\n'"saved:"$'\n'"$board"
clock=$(text_at opened 24 68 5)
[[ $clock =~ ^[0-9][0-9]:[0-9][0-9]$ ]] || fail "no clock after opening: '$clock'"
shown=$(seconds_of "$clock")
((shown >= saved_clock && shown <= saved_clock + 10)) ||
    fail "the clock shows $clock after opening a game saved at $saved_clock s"
# Undo works on the opened history.
key Left
wait_text 12 67 "   0 "
wait_text 8 67 " 104 "
key Right
wait_text 12 67 "   1 "
type_keys x
expect_clean_exit "Exit after Open"
cmp -s "$dir/mygame.TGM" "$E2E_TMP/first.TGM" || fail "opening changed mygame.TGM"

echo "e2e save_open: 1 passed, 0 failed"
