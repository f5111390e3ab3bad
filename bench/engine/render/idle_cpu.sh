#!/usr/bin/env bash
# CPU used by the idle game (the component gallery) in a window under Xvfb: starts it, lets it
# settle, reads its user + system time (every thread's, in ns, from /proc/<pid>/task/*/schedstat)
# before and after a quiet period, and reports the share of one core. Budget: under 1 %.
# Usage: bench/engine/render/idle_cpu.sh [path/to/magic-squares] [seconds] [extra game options]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
bin="${1:-$root/build/release/apps/magic_squares/magic-squares}"
seconds="${2:-10}"
shift $(($# > 2 ? 2 : $#)) || true
budget_percent=1
[[ -x "$bin" ]] || { echo "no executable at $bin (build the release preset)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (tools/packages.txt: xvfb)" >&2; exit 2; }

pidfile="$(mktemp)"
trap 'rm -f "$pidfile"' EXIT
# xvfb-run owns the X server; the game's own pid is written by the inner shell.
xvfb-run -a sh -c '"$0" --gallery "$@" >/dev/null & echo $! > "'"$pidfile"'"; wait' "$bin" "$@" &
runner=$!
for _ in $(seq 100); do
    [[ -s "$pidfile" ]] && break
    sleep 0.05
done
pid="$(cat "$pidfile")"
[[ -n "$pid" ]] || { echo "the game did not start" >&2; exit 1; }

cpu_ns() {  # time on a CPU (user + system) of every thread, in ns: the first field of schedstat
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ total += $1 } END { printf "%d\n", total }'
}
sleep 2  # start-up and the first frames are not idle time
before=$(cpu_ns "$pid")
sleep "$seconds"
after=$(cpu_ns "$pid")
kill "$pid"  # SDL turns SIGTERM into a quit request: pause, quitting, exit
wait "$runner" || true

percent=$(echo "($after - $before) * 100 / ($seconds * 1000000000)" | bc -l)
printf 'idle CPU of the gallery in a window over %d s: %.3f %% of one core (%.1f ms)\n' \
    "$seconds" "$percent" "$(echo "($after - $before) / 1000000" | bc -l)"
if (($(echo "$percent >= $budget_percent" | bc -l))); then
    echo "over the budget of $budget_percent %" >&2
    exit 1
fi
