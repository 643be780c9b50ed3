#!/bin/bash
# The solver on the 30 built-in boards under six colour schemes and levels,
# each board coloured with three fixed seeds through the game's own set-up,
# each allowed SECONDS (default 1) to decide. Then the positions a player
# meets: the same boards under "2 Primary", "Rainbow" at levels 3 and 5
# and "Gray, too" at level 3, after 10 and after 25 random legal jumps
# (rows "+10" and "+25"; the jumps drawn by a fixed random source). The same boards go through a
# plain depth-first search with the table of failed positions and nothing
# else, as the reference. Prints one line per setting: decided / total for
# both and the median of the reference's time over the solver's (a board
# left undecided counts as the whole budget).
#
# usage: scripts/bench-solver.sh [SECONDS [JOBS [NODES]]]
# Builds solve_bench in the build directory `build`. JOBS (default: the
# core count less one) is the solver's thread count and the number of
# reference runs at a time. NODES > 0 caps the positions of each board
# and runs the solver too on one thread, JOBS boards at a time: figures
# that repeat on any machine, whatever else it does (give SECONDS enough
# for the cap).
set -eu

seconds=${1:-1}
cores=$(nproc)
jobs=${2:-$((cores > 1 ? cores - 1 : 1))}
nodes=${3:-0}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build"

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target solve_bench -j"$jobs" >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

seeds=(36000 43200 50400)
# The solver runs one board at a time on JOBS threads (on one, JOBS boards
# at a time, under a cap of NODES); the reference, on one thread, runs JOBS
# boards at a time. Each line: seed, setting, mode, random jumps played.
runs() {
    for setting in 1 2 3 4 5 6; do
        for seed in "${seeds[@]}"; do
            echo "$seed $setting $1 0"
        done
    done
    for played in 10 25; do
        for setting in 2 4 5 6; do
            for seed in "${seeds[@]}"; do
                echo "$seed $setting $1 $played"
            done
        done
    done
}
run='"$0" "$1" "$4" "$5" "$6" "$3" "$7" > "$2/$4-$5-$6-$7.out" && grep -v -e "^board" -e "^#" "$2/$4-$5-$6-$7.out" > "$2/$4-$5-$6-$7.tsv"'
if [ "$nodes" -gt 0 ]; then
    runs full | SOLVER_THREADS=1 xargs -P "$jobs" -n 4 sh -c "$run" "$build/solve_bench" "$seconds" "$out" "$nodes"
else
    runs full | SOLVER_THREADS="$jobs" xargs -P 1 -n 4 sh -c "$run" "$build/solve_bench" "$seconds" "$out" 0
fi
runs plain | xargs -P "$jobs" -n 4 sh -c "$run" "$build/solve_bench" "$seconds" "$out" "$nodes"

cat "$out"/*.tsv > "$out/all.tsv"
cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')
if [ "$nodes" -gt 0 ]; then
    echo "machine: $cores cores, $cpu; ${nodes} positions a board (and at most ${seconds} s); solver and reference on one thread each, $jobs boards at a time"
else
    echo "machine: $cores cores, $cpu; budget ${seconds} s a board; the solver on $jobs threads, the reference $jobs boards at a time"
fi
awk -F'\t' -v budget="$seconds" -v capped="$((nodes > 0))" '
    BEGIN { order = "Single|2 Primary|Rainbow 1|Rainbow 3|Rainbow 5|Gray, too 3|2 Primary +10|Rainbow 3 +10|Rainbow 5 +10|Gray, too 3 +10|2 Primary +25|Rainbow 3 +25|Rainbow 5 +25|Gray, too 3 +25"; n = split(order, names, "|") }
    {
        key = $2 SUBSEP $6 SUBSEP $1
        ms = ($3 == "undecided") ? budget * 1000 : $5
        if ($7 == "full") { full[key] = ms; fres[key] = $3 } else { plain[key] = ms; pres[key] = $3 }
        total[$2, $7]++
        if ($3 != "undecided") decided[$2, $7]++
        if ($3 == "solvable") solv[$2, $7]++
        if ($3 == "unsolvable") unsolv[$2, $7]++
    }
    function median(a, m,    i, j, t) {
        for (i = 2; i <= m; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
    }
    END {
        printf "| %-15s | %-22s | %-22s | %-14s | %-13s |\n", "setting", "solver decided", "reference decided", "median ratio", "solver median"
        printf "|%s|%s|%s|%s|%s|\n", "-----------------", "------------------------", "------------------------", "----------------", "---------------"
        for (i = 1; i <= n; i++) {
            s = names[i]; m = 0; k = 0
            delete r; delete t
            for (key in full) {
                split(key, p, SUBSEP)
                if (p[1] != s || !(key in plain)) continue
                r[++m] = plain[key] / (full[key] > 0.1 ? full[key] : 0.1)
                t[++k] = full[key]
            }
            if (m == 0) continue
            printf "| %-15s | %-22s | %-22s | %-14s | %-13s |\n", s,
                sprintf("%d/%d (%d+, %d-)", decided[s, "full"], total[s, "full"], solv[s, "full"], unsolv[s, "full"]),
                sprintf("%d/%d (%d+, %d-)", decided[s, "plain"], total[s, "plain"], solv[s, "plain"], unsolv[s, "plain"]),
                capped ? "-" : sprintf("%.1f", median(r, m)), capped ? "-" : sprintf("%.0f ms", median(t, k))
        }
        print ""
        print "(+ solvable, - proven unsolvable; +10, +25: after that many random jumps;"
        print " ratio: reference time / solver time per board, undecided = whole budget; none under a cap)"
    }' "$out/all.tsv"
# The peak resident memory of a run (a setting on one seed), the largest
# of each mode.
for mode in full plain; do
    cat "$out"/*-"$mode"-*.out | sed -n 's/^#.*peak \([0-9.]*\) MB$/\1/p' |
        sort -n | tail -1 | sed "s/^/peak resident memory, $mode: /; s/\$/ MB/"
done
# Disagreements between the two would be a fault of one of them.
awk -F'\t' '$3 != "undecided" { k = $2 "/" $6 "/" $1; if (k in seen && seen[k] != $3) { print "DISAGREE " k; bad = 1 } seen[k] = $3 } END { exit bad }' "$out/all.tsv"
