#!/usr/bin/env bash
# The game given a file to open, as a file manager starts it: a saved game
# from another folder (its name in another case) opens after the title,
# and "Save" writes it back there; a board starts a new game on it; a
# damaged file gets "Can't load file." and then the main menu.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
[[ -x $CHECK ]] || fail "no e2e_check at '$CHECK'"

board_shown() { "$CHECK" board "$E2E_TMP/$1.rgb" "$GAME_PIC" 1; }
picture_at() { "$CHECK" picture "$E2E_TMP/$1.rgb" "$GAME_PIC" 0 "$2" "$3"; }
# wait_file_changed FILE COPY: until FILE differs from COPY, 10 s at most.
wait_file_changed() {
    for _ in $(seq 100); do
        cmp -s "$1" "$2" || return 0
        sleep 0.1
    done
    return 1
}
# A square board as the editor saves it: tiles at (2,1) (3,1) (4,1) and
# (3,2), of the classes the editor gives them; every other cell none.
board_file() {
    local r c v first last
    declare -A tile=([2,1]=9 [3,1]=10 [4,1]=9 [3,2]=9)
    for r in $(seq 0 10); do
        first=20 last=0
        for c in $(seq 1 12); do
            [[ -n ${tile[$c,$r]:-} ]] || continue
            ((c < first)) && first=$c
            ((c > last)) && last=$c
        done
        for c in $(seq 0 20); do
            v=${tile[$c,$r]:-8}
            if ((c == 18)); then
                v=0
                ((r == 2)) && v=4
            fi
            ((c == 19)) && v=$first
            ((c == 20)) && v=$last
            printf ' %d \r\n' "$v"
        done
    done
}

start_x
dir=$(make_game_dir)
other="$E2E_TMP/other folder"
mkdir -p "$other"

# A game of one jump, saved in the game's folder, then moved elsewhere.
start_game "$dir"
to_board_one
jump before
wait_text 12 67 "   1 "
shot_rgb moved
board=$(board_shown moved) || fail "the board after the move cannot be read: $board"
type_keys v
wait_text 13 25 "Save game as:"
type_keys mygame
key Return
for _ in $(seq 50); do [[ -f $dir/mygame.TGM ]] && break; sleep 0.1; done
[[ -f $dir/mygame.TGM ]] || fail "no mygame.TGM after Save As"
type_keys x
expect_clean_exit "Exit after Save As"
mv "$dir/mygame.TGM" "$other/My Game.tgm"
cp "$other/My Game.tgm" "$E2E_TMP/first.TGM"

# Given that file, in another case, from the game's folder: the title,
# then the game, not the main menu.
start_game "$dir" "$GAME_BIN" "$other/MY GAME.TGM"
wait_text 30 33 "Click to continue."
click_frame 600 20
wait_text 12 67 "   1 "
shot_rgb opened
[[ $(text_at opened 28 67 9) != "Open Game" ]] || fail "the main menu, not the game"
opened_board=$(board_shown opened) || fail "the opened board cannot be read: $opened_board"
[[ $opened_board == "$board" ]] || fail "the opened board differs from the saved one"
jump second
wait_text 12 67 "   2 "
type_keys s
wait_file_changed "$other/My Game.tgm" "$E2E_TMP/first.TGM" || fail "Save did not write the file back"
[[ $(ls "$dir" | grep -vx VORENDAL.OPT) == $'VORENDAL.HLP\nVORENDAL.PIC' ||
   $(ls "$dir" | grep -vx VORENDAL.OPT) == VORENDAL.PIC ]] ||
    fail "files in the game's folder after Save: $(ls "$dir" | tr '\n' ' ')"
[[ $(ls "$other") == "My Game.tgm" ]] || fail "files beside the game after Save: $(ls "$other" | tr '\n' ' ')"
type_keys x
expect_clean_exit "Exit after Save"
cp "$other/My Game.tgm" "$E2E_TMP/second.TGM"

# The saved file opens again with both moves (a relative path this time).
start_game "$dir" "$GAME_BIN" "../other folder/my game.TGM"
wait_text 30 33 "Click to continue."
click_frame 600 20
wait_text 12 67 "   2 "
type_keys x
expect_clean_exit "Exit after the second open"
cmp -s "$other/My Game.tgm" "$E2E_TMP/second.TGM" || fail "opening changed the file"

# A board: a new game on its four tiles. One colour ("Single"): the three
# tiles of row 1 always have a jump, so "No more move." never shows.
board_file >"$other/four.brd"
printf ' 1 %11s 0 %11s 1 %11s 1 \r\n' '' '' '' >"$dir/VORENDAL.PRF"
start_game "$dir" "$GAME_BIN" "$other/four.brd"
wait_text 30 33 "Click to continue."
click_frame 600 20
wait_text 5 12 "Vorendal"
wait_text 8 67 "   4 "
wait_text 12 67 "   0 "
shot_rgb board
for cell in "2 1" "3 1" "4 1" "3 2"; do
    p=$(picture_at board $cell)
    ((p >= 1 && p <= 7)) || fail "cell $cell shows picture $p in the game on the board"
done
type_keys x
expect_clean_exit "Exit from the board's game"
rm "$dir/VORENDAL.PRF"

# A damaged game: its message, then the main menu, which answers.
head -c 300 "$E2E_TMP/first.TGM" >"$other/broken.TGM"
start_game "$dir" "$GAME_BIN" "$other/broken.TGM"
wait_text 30 33 "Click to continue."
click_frame 600 20
for _ in $(seq 50); do
    shot_rgb refused
    [[ $(text_at refused 14 21 44) == *"Can't load file."* ]] && break
    sleep 0.2
done
[[ $(text_at refused 14 21 44) == *"Can't load file."* ]] || fail "no \"Can't load file.\": '$(text_at refused 14 21 44)'"
key Return
wait_text 28 67 "Open Game"
click_frame 50 30
wait_text 8 67 " 104 "
type_keys x
expect_clean_exit "Exit after a refused file"
game_quiet || fail "the game printed something"

echo "e2e open_file: 1 passed, 0 failed"
