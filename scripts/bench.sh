#!/bin/bash
# Figures of the real program under a private X server:
#   startup_seconds   from launch to the window appearing on the screen
#   idle_cpu_percent  CPU of one core used while the game sits idle, on
#                     each screen and dialog that waits for the player:
#                     the title, the main menu, the name question, the
#                     game screen, "High Score", the preferences, the
#                     help viewer and the editor
#   hint_*            on a hard board ("Rainbow", "Harder"): the CPU
#                     seconds the game spends on a new game and on each
#                     move while the player does nothing, the scheduling
#                     class of its threads, and the time from T to the
#                     answer (right after a move, and once the thinking
#                     has rested); needs e2e_check
#   exit_seconds      from Escape (Exit) to the window gone and to the end
#                     of the process, on the main menu and the game screen
#   deal_wait_*       from the click on a board to the board on the screen
#                     under solvable deals: with no deal made ahead (the
#                     first game on a fresh folder), and once the deals
#                     are made ahead; then, without a window, deal_bench's
#                     waits for DEAL_BENCH_DEALS (default 10) deals a board
#                     and setting one after another with none made ahead,
#                     on every core and on two (taskset), each with the
#                     peak resident memory (needs the deal_bench target)
#   peak_resident_mb  the game's peak resident memory after the hint's
#                     figures and the way back (VmHWM)
#   way_back_*        on "Rainbow" "Harder" boards 1 and 8: a new game
#                     given 30 s to think, the hint followed for up to 3
#                     moves, then 5 or 15 random legal jumps, then T:
#                     whether its answer offers the way back, and how many
#                     moves back (WAY_BACK_GAMES games each, default 2);
#                     needs e2e_check
#
# With e2e_check built beside the game (build/tests/e2e_check) every
# screen is confirmed from a screenshot before it is measured.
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
check=$(dirname "$bin")/tests/e2e_check
[[ -x $check ]] || check=
# shellcheck source=tests/e2e/lib.sh
source "$here/../tests/e2e/lib.sh" "$bin" "$pic" "$check"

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
# A record for board 1 at the default preferences, for "High Score".
{
    head -c 510 /dev/zero
    printf '\x17\x00\x41\x00%-30s' Ann
} >"$dir/VORENDAL.HIS"

# Launch and poll for the window ourselves, finer than start_game does.
start=$(date +%s.%N)
(cd "$dir" && exec "$bin") </dev/null >"$GAME_LOG" 2>&1 &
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

# idle_cpu BEFORE-SECONDS: CPU of the running game over the measure.
idle_cpu() {
    sleep "$1"
    alive "$GAME_PID" || fail "the game ended while settling"
    local ticks t0 t1 w0 w1
    ticks=$(getconf CLK_TCK)
    t0=$(cpu_ticks "$GAME_PID") || fail "cannot read the game's CPU time"
    w0=$(date +%s.%N)
    sleep "$measure"
    t1=$(cpu_ticks "$GAME_PID") || fail "the game ended while measured"
    w1=$(date +%s.%N)
    awk -v a="$t0" -v b="$t1" -v hz="$ticks" -v w0="$w0" -v w1="$w1" \
        'BEGIN { printf "%.1f\n", 100 * (b - a) / hz / (w1 - w0) }'
}

# expect ROW COL TEXT: the screen shows TEXT there (waited for a while).
expect() {
    [[ -n $check ]] || return 0
    wait_text "$@"
}
# measure NAME: the idle figure of the screen now showing.
measure() { echo "idle_cpu_percent ($1): $(idle_cpu "$settle")"; }

awk -v s="$start" -v w="$shown" 'BEGIN { printf "startup_seconds: %.3f\n", w - s }'
expect 30 33 "Click to continue."
measure "title screen"
key space
expect 28 67 "Open Game"
measure "main menu"
key o
expect 13 25 "Open game:"
measure "text entry"
key Escape
expect 28 67 "Open Game"
# On to the game screen, whose clock runs.
click_frame 50 30
expect 8 67 " 104 "
# The hint search thinks for a few CPU seconds after a new position; what
# counts is the rest after it.
echo "idle_cpu_percent (game screen, hint search thinking): $(idle_cpu 1)"
sleep 5
measure "game screen, clock running"
key h
expect 13 25 "Ann"
measure "high score"
key Escape
key p
expect 10 35 "Preference"
measure "preferences"
key Escape
key question
expect 3 34 "Vorendal Help"
measure "help viewer"
key Escape
expect 8 67 " 104 "
key e
expect 7 68 "Tile"
measure "editor"

# From the editor: a help topic and the about box, each measured while it
# waits. A figure is taken only when the dialog is seen on the screen.
# showing ROW COL TEXT: whether the screen shows TEXT there (within 5 s).
showing() { [[ -n $check ]] && shows_text "$1" "$2" "$3" 5; }
# dialog NAME ROW COL TEXT: measures the dialog the last input opened;
# false when it did not open.
dialog() {
    if showing "$2" "$3" "$4"; then
        echo "idle_cpu_percent ($1): $(idle_cpu "$settle")"
    else
        echo "idle_cpu_percent ($1): not reached (is it on the game screen's menus?)"
        return 1
    fi
}
key question
if dialog "help index" 3 34 "Vorendal Help"; then
    click_frame 320 102
    dialog "help topic" 29 43 "Index" && key Escape
fi
sleep 0.5
click_frame 52 72
dialog "about box" 11 33 "Vorendal DOS v1.0" && key space
sleep 0.5

close_window
wait_exit 10 >/dev/null 2>&1 || true

# cpu_seconds SECONDS [TICKS]: CPU seconds the game uses over the next
# SECONDS (from TICKS, its CPU time read earlier, when given).
cpu_seconds() {
    local t0 t1
    t0=${2:-$(cpu_ticks "$GAME_PID")} || fail "cannot read the game's CPU time"
    sleep "$1"
    t1=$(cpu_ticks "$GAME_PID") || fail "the game ended while measured"
    awk -v a="$t0" -v b="$t1" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f\n", (b - a) / hz }'
}

# peak_resident_mb PID: the process's peak resident memory so far.
peak_resident_mb() {
    awk '/^VmHWM:/ { printf "%.1f\n", $2 / 1024 }' "/proc/$1/status"
}

# Threads of the game by scheduling class (field 41 of a task's stat).
thread_classes() {
    local task stat f normal=0 idle=0 other=0
    for task in /proc/"$GAME_PID"/task/*; do
        stat=$(<"$task/stat") || continue
        stat=${stat##*) }
        read -r -a f <<<"$stat"
        case ${f[38]} in
            0) normal=$((normal + 1)) ;;
            5) idle=$((idle + 1)) ;;
            *) other=$((other + 1)) ;;
        esac
    done
    echo "normal $normal, idle $idle, other $other"
}

# hint_answer NAME: presses T and prints the seconds until the board
# changes (a known answer drawn again changes nothing: 200 looks), the CPU seconds the game used meanwhile, and what it shows; a
# message is closed again.
hint_answer() {
    local t0 t1 c0 c1 said changed=0
    shot_rgb "before-$1"
    c0=$(cpu_ticks "$GAME_PID") || fail "cannot read the game's CPU time"
    t0=$(date +%s.%N)
    key t
    # The board and the message, not the status panel with its clock.
    for _ in $(seq 200); do
        screenshot "$E2E_TMP/answer.png"
        cmp -s <(convert "$E2E_TMP/before-$1.png" -crop 520x480+0+0 -depth 8 rgb:-) \
            <(convert "$E2E_TMP/answer.png" -crop 520x480+0+0 -depth 8 rgb:-) || { changed=1; break; }
    done
    t1=$(date +%s.%N)
    c1=$(cpu_ticks "$GAME_PID") || fail "the game ended while measured"
    shot_rgb "answer-$1"
    said=$(text_at "answer-$1" 14 29 22)
    said=$(echo "$said" | sed 's/^ *//; s/ *$//')
    case $said in
        "No hint yet." | "No hint found." | "No solution from here.") key space ;;
        *) said="the marks of a move" ;;
    esac
    # Nothing new on the screen in all those looks: no answer to time.
    ((changed)) || said="nothing new on the screen (the marks already shown, or no answer)"
    awk -v a="$t0" -v b="$t1" -v c="$c0" -v d="$c1" -v hz="$(getconf CLK_TCK)" -v s="$said" \
        'BEGIN { printf "%.2f s (screenshots about 0.1 s apart), %.1f CPU s: %s\n", b - a, (d - c) / hz, s }'
}

if [[ -n $check ]]; then
    hard=$(make_game_dir)
    rm -f "$hard/VORENDAL.OPT"  # solvable deals, as a player has them
    # "Rainbow" at "Harder".
    printf '%-14s%-14s%-14s%s\r\n' " 6 " " 0 " " 1 " " 5 " >"$hard/VORENDAL.PRF"
    start_game "$hard"
    to_main_menu
    # Counted from the click, so that what the search does while the
    # board is seen is counted too; 30 s: the quiet limit's window.
    new_game_ticks=$(cpu_ticks "$GAME_PID") || fail "cannot read the game's CPU time"
    clicked=$(date +%s.%N)
    click_frame 50 30
    expect 8 67 " 104 "
    awk -v a="$clicked" -v b="$(date +%s.%N)" \
        'BEGIN { printf "deal_wait_seconds (board 1, Rainbow Harder, none made ahead): %.2f (screenshots about 0.1 s apart)\n", b - a }'
    echo "hint_cpu_seconds (a new game, its first 30 s idle): $(cpu_seconds 30 "$new_game_ticks")"
    echo "hint_threads (once thinking): $(thread_classes)"
    for k in 1 2 3; do
        jump "move$k"
        echo "hint_cpu_seconds (move $k, 15 s idle): $(cpu_seconds 15)"
    done
    echo "idle_cpu_percent (game screen, hard board, thinking rested): $(idle_cpu 0)"
    echo "hint_t_to_answer (thinking rested): $(hint_answer rested)"
    # Undo and redo take the marks away, should there be any.
    key Left
    key Right
    sleep 0.5
    # Right after a move, T again and again until it shows the marks or
    # gives up.
    jump move4
    sleep 0.3
    for n in 1 2 3 4 5 6; do
        answer=$(hint_answer "press$n")
        echo "hint_t_to_answer (press $n, the first 0.3 s after move 4): $answer"
        [[ $answer == *"No hint yet." ]] || break
    done

    # board_changed NAME: whether the board and the message area (not the
    # status panel with its clock) come to differ from screenshot NAME.
    board_changed() {
        for _ in $(seq 100); do
            screenshot "$E2E_TMP/board-now.png"
            cmp -s <(convert "$E2E_TMP/$1.png" -crop 520x480+0+0 -depth 8 rgb:-) \
                <(convert "$E2E_TMP/board-now.png" -crop 520x480+0+0 -depth 8 rgb:-) || return 0
        done
        return 1
    }
    # way_back BOARD JUMPS: one game as above; prints T's answer.
    way_back() {
        local board=$1 jumps=$2 k n x1 y1 x2 y2 out moves said back followed
        key b  # "New Board...": the main menu
        expect 28 67 "Open Game"
        click_frame $((100 * ((board - 1) / 5) + 50)) $((80 * ((board - 1) % 5) + 30))
        expect 12 67 "   0 "
        sleep 30
        moves=0
        for k in 1 2 3; do
            shot_rgb wb-before
            key t
            board_changed wb-before || break
            sleep 0.2
            shot_rgb wb-hint
            if ! out=$("$check" hinted "$E2E_TMP/wb-hint.rgb" "$pic" "$board" "$E2E_TMP/wb-before.rgb"); then
                key space  # a message: no move to follow
                board_changed wb-hint
                break
            fi
            read -r x1 y1 x2 y2 <<<"$out"
            # The hint selected the tile already. Where both cells could
            # jump onto each other, the one clicked may be that tile: the
            # click took the selection away, and the jump goes the other way.
            moves=$((moves + 1))
            click_frame "$x2" "$y2"
            if ! shows_text 12 67 "$(printf '%4d ' "$moves")" 15; then
                click_frame "$x2" "$y2"
                sleep 0.3
                click_frame "$x1" "$y1"
                expect 12 67 "$(printf '%4d ' "$moves")"
            fi
        done
        followed=$moves
        for ((n = 0; n < jumps; ++n)); do
            shot_rgb wb-jump
            out=$("$check" move "$E2E_TMP/wb-jump.rgb" "$pic" "$board" "$RANDOM") || break
            read -r x1 y1 x2 y2 <<<"$out"
            click_frame "$x1" "$y1"
            board_changed wb-jump || break
            click_frame "$x2" "$y2"
            moves=$((moves + 1))
            expect 12 67 "$(printf '%4d ' "$moves")"
        done
        sleep 1
        # "No more move." after the last jump goes first.
        shot_rgb wb-end
        [[ $(text_at wb-end 14 33 13) == "No more move." ]] && key space && sleep 0.5
        shot_rgb wb-end
        key t
        board_changed wb-end >/dev/null
        sleep 0.3
        shot_rgb wb-said
        said=$(text_at wb-said 15 24 8)
        if [[ $said == "Go back?" ]]; then
            back=$(text_at wb-said 14 24 30 | sed 's/ move.*//; s/^ *//')
            echo "$followed hinted, $n random jumps: way back offered, $back moves back ($(text_at wb-said 13 24 22 | sed 's/ *$//'))"
            key Escape
        else
            said=$(text_at wb-said 14 29 22 | sed 's/^ *//; s/ *$//')
            case $said in
                "No hint yet." | "No hint found." | "No solution from here.") key space ;;
                *) said="the marks of a move" ;;
            esac
            echo "$followed hinted, $n random jumps: no way back, $said"
        fi
        sleep 0.5
    }
    for board in 1 8; do
        for jumps in 5 15; do
            for ((game = 1; game <= ${WAY_BACK_GAMES:-2}; ++game)); do
                echo "way_back (board $board, hint followed, $jumps random jumps, game $game): $(way_back "$board" "$jumps")"
            done
        done
    done
    echo "peak_resident_mb (after the hint's figures and the way back): $(peak_resident_mb "$GAME_PID")"
    # The deals made ahead meanwhile: the next game on board 1 takes one.
    ready=$(grep -c '^1 6 5 ' "$hard/VORENDAL.RDY" 2>/dev/null || true)
    ready=${ready:-0}
    key b
    expect 28 67 "Open Game"
    clicked=$(date +%s.%N)
    click_frame 50 30
    expect 12 67 "   0 "
    awk -v a="$clicked" -v b="$(date +%s.%N)" -v r="$ready" \
        'BEGIN { printf "deal_wait_seconds (board 1, Rainbow Harder, %s made ahead): %.2f (screenshots about 0.1 s apart)\n", r, b - a }'
    close_window
    wait_exit 10 >/dev/null 2>&1 || true
    echo "cores: $(nproc)"
fi

# Deals with none made ahead, from the solver alone: every core, then two.
deal_bin=$(dirname "$bin")/deal_bench
if [[ -x $deal_bin ]]; then
    deals=${DEAL_BENCH_DEALS:-10}
    echo "deal_bench (every core, $(nproc)):"
    "$deal_bin" "$deals" "$(nproc)" | sed 's/^/  /'
    echo "deal_bench (two cores, taskset):"
    taskset -c 0,1 "$deal_bin" "$deals" 2 | sed 's/^/  /'
else
    echo "deal_wait_*: build the deal_bench target for the waits with none made ahead"
fi

# exit_time: Escape now; prints the seconds until the window is gone and
# until the process has ended, polled every 5 ms.
exit_time() {
    local t0 t1 tw=
    t0=$(date +%s.%N)
    key Escape
    while alive "$GAME_PID"; do
        [[ -z $tw ]] && ! xwininfo -id "$GAME_WIN" >/dev/null 2>&1 && tw=$(date +%s.%N)
        sleep 0.005
    done
    t1=$(date +%s.%N)
    [[ -n $tw ]] || tw=$t1
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=
    awk -v a="$t0" -v b="$t1" -v w="$tw" 'BEGIN { printf "%.3f s to the window gone, %.3f s to the end\n", w - a, b - a }'
}

# From Exit (Escape) to the end of the process, three times each: on the
# main menu of a fresh start, on the game screen while the hint thinks,
# and on the main menu after a game.
if [[ -n $check ]]; then
    for n in 1 2 3; do
        start_game "$(make_game_dir)"
        to_main_menu
        echo "exit_seconds (main menu, run $n): $(exit_time)"
        start_game "$(make_game_dir)"
        to_board_one
        sleep 0.5
        echo "exit_seconds (game screen, hint thinking, run $n): $(exit_time)"
        start_game "$(make_game_dir)"
        to_board_one
        sleep 0.5
        key b
        expect 28 67 "Open Game"
        echo "exit_seconds (main menu after a game, run $n): $(exit_time)"
    done
    echo "exit_load: $(cut -d ' ' -f 1-3 /proc/loadavg) on $(nproc) cores"
fi

# How soon after a move the count of movable tiles is shown.
count_bin=$(dirname "$bin")/bench_count
if [[ -x $count_bin ]]; then
    "$count_bin" "$pic" || echo "possible_after_move_ms: failed"
else
    echo "possible_after_move_ms: build the bench_count target to measure it"
fi
