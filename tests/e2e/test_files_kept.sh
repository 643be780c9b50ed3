#!/usr/bin/env bash
# Files the real program must leave alone, on the real keyboard: a game
# named after a pipe is refused at once and the window still closes; a
# read-only game is not saved over; a name typed with an accent is saved
# under its UTF-8 spelling.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
[[ -x $CHECK ]] || fail "no e2e_check at '$CHECK'"

# wait_message TEXT: until the message box shows TEXT.
wait_message() {
    for _ in $(seq 50); do
        shot_rgb now
        [[ $(text_at now 14 21 44) == *"$1"* ]] && return 0
        sleep 0.2
    done
    fail "no message '$1', saw '$(text_at now 14 21 44)'"
}
# wait_file PATH: until PATH is there.
wait_file() {
    for _ in $(seq 50); do
        [[ -e $1 ]] && return 0
        sleep 0.1
    done
    fail "no $(basename "$1"): $(ls "$(dirname "$1")" | tr '\n' ' ')"
}

start_x
dir=$(make_game_dir)
mkfifo "$dir/odd.TGM"

start_game "$dir"
to_board_one

# A pipe: "Can't load file." at once, the game as it was.
type_keys o
wait_text 13 25 "Open game:"
type_keys odd
key Return
wait_message "Can't load file."
key Return
wait_text 8 67 " 104 "
[[ -p $dir/odd.TGM ]] || fail "odd.TGM is no longer a pipe"

# A read-only game: "Can't save.", the file as it was.
jump first
wait_text 12 67 "   1 "
type_keys v
wait_text 13 25 "Save game as:"
type_keys keep
key Return
wait_file "$dir/keep.TGM"
chmod 444 "$dir/keep.TGM"
cp "$dir/keep.TGM" "$E2E_TMP/keep.TGM"
jump second
wait_text 12 67 "   2 "
type_keys s
wait_message "Can't save."
key Return
cmp -s "$dir/keep.TGM" "$E2E_TMP/keep.TGM" || fail "the read-only keep.TGM was replaced"
[[ $(stat -c %a "$dir/keep.TGM") == 444 ]] || fail "keep.TGM is mode $(stat -c %a "$dir/keep.TGM")"

# A name with an accent, typed: on disk in UTF-8.
keep_keysym eacute
type_keys v
wait_text 13 25 "Save game as:"
type_keys "café"
key Return
wait_file "$dir/café.TGM"

close_window
expect_clean_exit "closing the window"
[[ $(ls "$dir" | grep -v '^VORENDAL\.' | LC_ALL=C sort | tr '\n' ' ') == "café.TGM keep.TGM odd.TGM " ]] ||
    fail "files left: $(ls "$dir" | tr '\n' ' ')"

echo "e2e files_kept: 1 passed, 0 failed"
