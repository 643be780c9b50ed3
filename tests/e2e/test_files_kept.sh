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
    local end=$((SECONDS + 30))
    until shot_rgb now; [[ $(text_at now 14 21 44) == *"$1"* ]]; do
        ((SECONDS < end)) || fail "no message '$1', saw '$(text_at now 14 21 44)'"
        sleep 0.2
    done
}
# close_message TEXT: Enter on the message box, until it is gone.
close_message() {
    key Return
    local end=$((SECONDS + 30))
    while shot_rgb now; [[ $(text_at now 14 21 44) == *"$1"* ]]; do
        ((SECONDS < end)) || fail "the message '$1' stayed"
        sleep 0.2
    done
}

start_x
dir=$(make_game_dir)
mkfifo "$dir/odd.TGM"

start_game "$dir"
to_board_one

# A pipe: "Can't load file." at once, the game as it was.
type_keys o
enter_name "Open game:" odd
wait_message "Can't load file."
close_message "Can't load file."
wait_text 8 67 " 104 "
[[ -p $dir/odd.TGM ]] || fail "odd.TGM is no longer a pipe"

# A read-only game: "Can't save.", the file as it was.
jump first
wait_text 12 67 "   1 "
type_keys v
enter_name "Save game as:" keep
wait_file "$dir/keep.TGM"
chmod 444 "$dir/keep.TGM"
cp "$dir/keep.TGM" "$E2E_TMP/keep.TGM"
jump second
wait_text 12 67 "   2 "
type_keys s
wait_message "Can't save."
close_message "Can't save."
cmp -s "$dir/keep.TGM" "$E2E_TMP/keep.TGM" || fail "the read-only keep.TGM was replaced"
[[ $(stat -c %a "$dir/keep.TGM") == 444 ]] || fail "keep.TGM is mode $(stat -c %a "$dir/keep.TGM")"

# A name with an accent, typed: on disk in UTF-8.
keep_keysym eacute
type_keys v
wait_text 13 25 "Save game as:"
type_keys "café"
wait_text 15 25 "caf?_"  # the reader knows no glyph beyond ASCII
key Return
wait_gone 13 25 "Save game as:"
wait_file "$dir/café.TGM"

close_window
expect_clean_exit "closing the window"
[[ $(ls "$dir" | grep -v '^VORENDAL\.' | LC_ALL=C sort | tr '\n' ' ') == "café.TGM keep.TGM odd.TGM " ]] ||
    fail "files left: $(ls "$dir" | tr '\n' ' ')"

echo "e2e files_kept: 1 passed, 0 failed"
