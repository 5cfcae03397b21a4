#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, in-process and window tests on
# the default build, everything again under AddressSanitizer + UndefinedBehaviorSanitizer,
# and the threaded tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
jobs=$(nproc)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

echo "== default build"
ctest --preset default -j "$jobs" | tee -a "$log"

echo "== asan + ubsan build"
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$jobs" | tee -a "$log"

echo "== tsan build (threaded tests)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan
ctest --preset tsan -j "$jobs" | tee -a "$log"

# One closing line over the three runs.
awk '/tests passed, [0-9]+ tests failed out of/ {
       failed += $4; total += $NF }
     END { printf "total: %d passed, %d failed\n", total - failed, failed }' "$log"
