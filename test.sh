#!/usr/bin/env bash
# Builds Vorendal and runs every test: once in a normal build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes every file
# reader for a short while.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORENDAL_TESTS=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVORENDAL_SANITIZE=ON -DVORENDAL_TESTS=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions="$PWD/tests/e2e/lsan.supp" \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

# Every file reader fuzzed for a short while, in a clang build of its own.
scripts/fuzz.sh 10

# The browser version, built with emscripten and played in Chromium.
tests/web/run.sh build/tests/e2e_check

# The Windows build, cross-compiled, its tests and its game run under Wine.
tests/windows/run.sh build/tests/e2e_check build/vorendal
