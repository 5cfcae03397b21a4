#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz": clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer inside them) and runs each for SECONDS on a corpus of its own
# under build/fuzz/runs/<target>/, seeded first by the target's seed writer. The corpus grows
# from one run to the next; inputs that crash go to build/fuzz/runs/<target>/crashes/.
# Prints one line per target: runs, coverage (edges and features), corpus size and the
# crashes of this run. Exits 1 when a target crashed.
# Usage: tools/fuzz.sh SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 SECONDS" >&2; exit 2; }

# Each target with the program that writes its seeds.
targets=("chain_receive_fuzz chain_seeds" "basc_front_fuzz basc_seeds")

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

bin=build/fuzz/fuzz
crashed=0
for entry in "${targets[@]}"; do
  read -r target seeds <<<"$entry"
  out=build/fuzz/runs/$target
  mkdir -p "$out/corpus" "$out/crashes"
  "$bin/$seeds" "$out/corpus" >/dev/null
  before=$(find "$out/crashes" -type f | wc -l)
  status=0
  "$bin/$target" "$out/corpus" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$out/crashes/" >"$out/log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/log")
  coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$out/log" | tail -n 1 || true)
  crashes=$(( $(find "$out/crashes" -type f | wc -l) - before ))
  corpus=$(find "$out/corpus" -type f | wc -l)
  echo "$target: ${runs:-0} runs in ${seconds} s, ${coverage:-no coverage line}, corpus $corpus, crashes $crashes (exit $status; log $out/log)"
  if [ "$status" -ne 0 ] || [ "$crashes" -ne 0 ]; then
    crashed=1
    tail -n 30 "$out/log" >&2
  fi
done
exit "$crashed"
