#!/usr/bin/env bash
# Measures the whole-process CPU time of csillag sitting idle under Xvfb: starts a private
# Xvfb, starts csillag on it, waits for its window, lets it settle, then reads utime+stime
# of the process (all threads) from /proc/PID/stat over the measured seconds.
# Usage: tools/measure_idle_cpu.sh [CSILLAG] [SECONDS]   (default build/default/..., 5 s)
# Prints the CPU time used and the share of one core, and each thread's part.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/default/csillag}
seconds=${2:-5}
[ -x "$exe" ] || { echo "no executable at $exe (build first)" >&2; exit 2; }

fdfile=$(mktemp)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null || true
  [ -n "${server:-}" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
  rm -f "$fdfile"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fdfile" 2>/dev/null &
server=$!
for _ in $(seq 1 500); do [ -s "$fdfile" ] && break; sleep 0.01; done
display=":$(tr -d '\n' <"$fdfile")"
[ "$display" != ":" ] || { echo "Xvfb did not start" >&2; exit 1; }

DISPLAY=$display "$exe" &
app=$!
for _ in $(seq 1 1000); do
  DISPLAY=$display xdotool search --onlyvisible --name '^Untitled$' >/dev/null 2>&1 && break
  sleep 0.02
done
sleep 1  # let start-up finish

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "$1"; }
declare -A before
for t in /proc/$app/task/*; do before[$t]=$(cpu "$t/stat"); done
total_before=$(cpu /proc/$app/stat)
sleep "$seconds"
total_after=$(cpu /proc/$app/stat)

used=$((total_after - total_before))
awk -v u="$used" -v hz="$ticks" -v s="$seconds" \
  'BEGIN { printf "idle %d s: %.2f s CPU = %.2f%% of one core\n", s, u / hz, 100 * u / hz / s }'
# The run-time's threads start in this order; later ones belong to the OpenGL driver.
roles=(window ProgramThread TimerThread MainLoopThread)
i=0
for t in $(ls /proc/$app/task | sort -n); do
  t=/proc/$app/task/$t
  [ -n "${before[$t]:-}" ] || continue
  d=$(($(cpu "$t/stat") - before[$t]))
  awk -v d="$d" -v hz="$ticks" -v s="$seconds" -v n="${roles[$i]:-$(cat "$t/comm")}" \
    'BEGIN { printf "  %-16s %.2f%%\n", n, 100 * d / hz / s }'
  i=$((i + 1))
done
