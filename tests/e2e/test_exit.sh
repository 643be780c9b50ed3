#!/usr/bin/env bash
# Exit ends the game at once, on the game screen and on the main menu,
# also while the hint's thinking thread gets no core at all (held stopped
# here, as a machine too busy would keep a thread of the idle class).
set -uo pipefail
source "$(dirname "$0")/lib.sh"
[[ -x $CHECK ]] || fail "no e2e_check at '$CHECK'"
HOLD=$(dirname "$CHECK")/e2e_hold
[[ -x $HOLD ]] || fail "no e2e_hold at '$HOLD'"
# A sanitizer build's leak check stops every thread to look at it, which a
# thread held here refuses: the other end-to-end tests check the leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"  # the last one counts

# The game's thinking thread: the one at nice 19 (idle class or not).
thinking_thread() {
    local t st
    for t in /proc/"$GAME_PID"/task/*; do
        st=$(<"$t/stat") || continue
        st=${st##*) }
        read -r -a f <<<"$st"
        [[ ${f[16]} == 19 ]] && { echo "${t##*/}"; return 0; }
    done
    return 1
}

# hold_thinking: stops the thinking thread until the game ends.
hold_thinking() {
    # Made when the game screen first waits for the player.
    wait_for 20 thinking_thread || fail "no thinking thread on the game screen"
    local tid
    tid=$(thinking_thread)
    "$HOLD" "$tid" 60 >"$E2E_TMP/hold.out" 2>&1 &
    HOLD_PID=$!
    wait_for 10 grep -qx held "$E2E_TMP/hold.out" || fail "could not hold thread $tid: $(cat "$E2E_TMP/hold.out")"
}

# expect_held_end WHAT: the game ended with its thread still held.
expect_held_end() {
    expect_clean_exit "$1"
    wait "$HOLD_PID"
    local status=$?
    [[ $status -eq 0 ]] || fail "$1: the thread was let go before the game ended ($status: $(cat "$E2E_TMP/hold.out"))"
}

start_x
passed=0

# On the game screen.
dir=$(make_game_dir)
start_game "$dir"
to_board_one
hold_thinking
key Escape
expect_held_end "Escape on the game screen"
passed=$((passed + 1))

# On the main menu, after a game ("New Board..." goes there).
dir=$(make_game_dir)
start_game "$dir"
to_board_one
hold_thinking
key b
wait_text 28 67 "Open Game"
key Escape
expect_held_end "Escape on the main menu"
passed=$((passed + 1))

echo "e2e exit: $passed passed, 0 failed"
