#!/usr/bin/env bash
# Installs what the tests need, then builds and runs the whole suite three times: a plain build,
# one with AddressSanitizer and UndefinedBehaviorSanitizer, and one with ThreadSanitizer. Any
# failing test or sanitizer report fails the run. Short fuzzing runs close it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

echo "=== skins and texts ==="
python3 scripts/check-skins.py
python3 scripts/check-skins.py --self-test

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"

run_suite() {
  local name=$1 sanitizer=$2
  echo "=== $name build ==="
  cmake -S . -B "build/$name" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK7_SANITIZER="$sanitizer" \
        -DK7_BUILD_BENCHMARKS=$([ "$sanitizer" = none ] && echo ON || echo OFF) >/dev/null
  cmake --build "build/$name" -j"$jobs"
  echo "=== $name tests ==="
  # A suite that finds no tests is a failure too, not an empty success.
  ctest --test-dir "build/$name" --output-on-failure -j"$jobs" --timeout 300 --no-tests=error |
    tee "build/$name/ctest.log"
  local count
  count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "build/$name/ctest.log")
  total=$((total + ${count:-0}))
}

total=0

run_suite plain none
run_suite asan address
run_suite tsan thread

echo "=== fuzzing ==="
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DK7_BUILD_FUZZERS=ON -DK7_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/fuzz -j"$jobs" --target fuzzers
for f in build/fuzz/bin/*_fuzz; do
  [ -x "$f" ] || continue
  echo "--- $(basename "$f") ---"
  "$f" -max_total_time=10 -rss_limit_mb=2048 -print_final_stats=1 2>&1 | tail -n 5
done
echo "All suites passed."
echo "tests: $total passed, 0 failed"
