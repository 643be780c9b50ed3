#!/bin/bash
# Figures of the real program under a private X server:
#   startup_seconds   from launch to the window appearing on the screen
#   idle_cpu_percent  CPU of one core used while the game sits idle
#
# usage: scripts/bench.sh VORENDAL VORENDAL.PIC [SETTLE_SECONDS] [MEASURE_SECONDS]
set -u

if (($# < 2)); then
    echo "usage: $0 VORENDAL VORENDAL.PIC [SETTLE_SECONDS] [MEASURE_SECONDS]" >&2
    exit 2
fi
bin=$(realpath "$1")
pic=$(realpath "$2")
settle=${3:-3}
measure=${4:-10}

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/lib.sh
source "$here/../tests/e2e/lib.sh" "$bin" "$pic"

# utime + stime of a process, in clock ticks.
cpu_ticks() {
    local stat
    stat=$(<"/proc/$1/stat") || return 1
    stat=${stat##*) }  # the fields after the command name
    read -r -a f <<<"$stat"
    echo $((f[11] + f[12]))
}

start_x 1024x768x24
dir=$(make_game_dir)

# Launch and poll for the window ourselves, finer than start_game does.
game_env "$bin"
start=$(date +%s.%N)
(cd "$dir" && exec env "${GAME_ENV[@]}" "$bin") </dev/null >"$GAME_LOG" 2>&1 &
GAME_PID=$!
GAME_WIN=
for _ in $(seq 3000); do
    GAME_WIN=$(xdotool search --onlyvisible --name '^Vorendal$' 2>/dev/null | head -n 1)
    [[ -n $GAME_WIN ]] && break
    alive "$GAME_PID" || fail "the game ended before its window appeared"
    sleep 0.01
done
[[ -n $GAME_WIN ]] || fail "no window named Vorendal"
shown=$(date +%s.%N)
focus

sleep "$settle"
alive "$GAME_PID" || fail "the game ended while settling"
ticks=$(getconf CLK_TCK)
t0=$(cpu_ticks "$GAME_PID") || fail "cannot read the game's CPU time"
w0=$(date +%s.%N)
sleep "$measure"
t1=$(cpu_ticks "$GAME_PID") || fail "the game ended while measured"
w1=$(date +%s.%N)

awk -v s="$start" -v w="$shown" 'BEGIN { printf "startup_seconds: %.3f\n", w - s }'
awk -v a="$t0" -v b="$t1" -v hz="$ticks" -v w0="$w0" -v w1="$w1" \
    'BEGIN { printf "idle_cpu_percent: %.1f\n", 100 * (b - a) / hz / (w1 - w0) }'

close_window
wait_exit 10 >/dev/null 2>&1 || true
