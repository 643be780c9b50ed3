#!/usr/bin/env bash
# Builds the fuzz targets of the file readers with clang and runs them all
# at once, each for a bounded time on a copy of its seeds, so the source
# tree is never written. Fails when a target finds a crash, a leak or a
# broken check; its input is then under build-fuzz/tests/fuzz/run/.
# Usage: scripts/fuzz.sh [seconds per target, default 10]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
build=build-fuzz

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORENDAL_FUZZ=ON -DVORENDAL_SDL=OFF -DVORENDAL_TESTS=OFF \
  -DVORENDAL_GAME_DIR="$PWD/$build/game" >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzzers >/dev/null

fuzz=$build/tests/fuzz
run=$fuzz/run
rm -rf "$run"
mapfile -t readers <"$fuzz/readers.txt"
for r in "${readers[@]}"; do
  mkdir -p "$run/$r/corpus" "$run/$r/found"
  cp "$fuzz/seeds/$r/"* "$run/$r/corpus/"
  # Inputs that once broke a reader.
  if [ -d "tests/fuzz/corpus/$r" ]; then cp "tests/fuzz/corpus/$r/"* "$run/$r/corpus/"; fi
  (
    rc=0
    "$fuzz/fuzz_$r" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$run/$r/found/" "$run/$r/corpus" \
      >"$run/$r/log" 2>&1 || rc=$?
    echo $rc >"$run/$r/rc"
  ) &
done
wait

status=0
for r in "${readers[@]}"; do
  runs=$(awk '/stat::number_of_executed_units/ { print $2 }' "$run/$r/log")
  if [ "$(cat "$run/$r/rc")" = 0 ]; then
    printf 'fuzz_%-12s %9s inputs in %ss: no fault\n' "$r" "${runs:-?}" "$seconds"
  else
    printf 'fuzz_%-12s FAILED; its input: %s\n' "$r" "$(ls "$run/$r/found/"* 2>/dev/null | head -1)"
    grep -E -A30 'ERROR|check failed|runtime error' "$run/$r/log" | head -40 >&2 || tail -40 "$run/$r/log" >&2
    status=1
  fi
done
exit $status
