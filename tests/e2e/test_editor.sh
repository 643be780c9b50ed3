#!/usr/bin/env bash
# A new player's first board: the editor from the main menu, cells
# clicked, the board saved under a typed name and the file checked line
# by line, then "Play" and the same board in the game.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
[[ -x $CHECK ]] || fail "no e2e_check at '$CHECK'"

picture_at() { "$CHECK" picture "$E2E_TMP/$1.rgb" "$GAME_PIC" 0 "$2" "$3"; }
# The centre of square cell COL ROW on the screen.
click_cell() { click_frame $((36 * $1 + 54)) $((36 * $2 + 79)); }

# The cells clicked, and the class each gets in the file: (3,1) has a
# tile on both sides, the others have no line through them complete.
cells=("2 1" "3 1" "4 1" "3 2" "7 5")
declare -A class=([2,1]=9 [3,1]=10 [4,1]=9 [3,2]=9 [7,5]=9)

start_x
dir=$(make_game_dir)
# One colour ("Single"): the three tiles of row 1 always have a jump, so
# the game does not end at once with "No more move." over the board.
printf ' 1 %11s 0 %11s 1 %11s 1 \r\n' '' '' '' > "$dir/VORENDAL.PRF"
start_game "$dir"
to_main_menu
click_frame 340 440  # "Edit Board"
wait_text 7 68 "Tile"
wait_text 8 67 "   0 "
wait_text 5 12 "  Edit"

n=0
for cell in "${cells[@]}"; do
    click_cell $cell
    n=$((n + 1))
    wait_text 8 67 "   $n "
done
shot_rgb edited
for cell in "${cells[@]}"; do
    [[ $(picture_at edited $cell) == 7 ]] || fail "cell $cell does not show a tile in the editor"
done
[[ $(picture_at edited 1 1) == 0 ]] || fail "cell 1 1 is not an empty cell in the editor"

# "Save As..." from the menu, the name typed.
click_frame 116 70
wait_text 12 12 "Save As..."
click_frame 116 186
enter_name "Save board as:" mine
file=$dir/mine.BRD
wait_file "$file"

# The file: 231 lines, each a number with its sign position and a space,
# ended by CR LF; the header column; the cells in playing form.
mapfile -t lines < <(sed 's/\r$//' "$file")
((${#lines[@]} == 231)) || fail "mine.BRD has ${#lines[@]} lines"
crlf=$(grep -c $'\r$' "$file")
((crlf == 231)) || fail "only $crlf lines end in CR LF"
bad=$(grep -cvE $'^[ -][0-9]+ \r$' "$file")
((bad == 0)) || fail "$bad lines are not numbers in the file's format"
value() { echo "${lines[$(($1 - 1))]}"; }  # line N, 1-based
cell_line() { echo $((21 * $2 + $1 + 1)); }
[[ $(value 19) == " 0 " ]] || fail "level: '$(value 19)'"
[[ $(value 40) == " 0 " ]] || fail "grid kind: '$(value 40)'"
[[ $(value 61) == " 5 " ]] || fail "tile count: '$(value 61)'"
for row in 3 4 5 6 7 8 9; do
    l=$((21 * row + 19))
    [[ $(value $l) == " 0 " ]] || fail "header row $row: '$(value $l)'"
done
for r in $(seq 1 8); do
    for c in $(seq 1 12); do
        want=${class[$c,$r]:-8}
        got=$(value "$(cell_line "$c" "$r")")
        [[ $got == " $want " ]] || fail "cell $c,$r: '$got', not $want"
    done
done
# Row ranges shrink to the tiles: row 1 2..4, row 2 3..3, row 3 none.
[[ $(value 41) == " 2 " && $(value 42) == " 4 " ]] || fail "row 1 range: $(value 41) $(value 42)"
[[ $(value 62) == " 3 " && $(value 63) == " 3 " ]] || fail "row 2 range: $(value 62) $(value 63)"
[[ $(value 83) == " 20 " && $(value 84) == " 0 " ]] || fail "row 3 range: $(value 83) $(value 84)"

# "Play": the game on this board.
wait_text 8 67 "   5 "
key r
wait_text 5 12 "Vorendal"
wait_text 8 67 "   5 "
shot_rgb game
for cell in "${cells[@]}"; do
    p=$(picture_at game $cell)
    ((p >= 1 && p <= 7)) || fail "cell $cell shows picture $p in the game"
done
for cell in "1 1" "5 1" "3 3" "12 8"; do
    p=$(picture_at game $cell)
    ((p < 1)) || fail "cell $cell shows a tile in the game"
done

key x
expect_clean_exit "Exit"

echo "e2e editor: 1 passed, 0 failed"
