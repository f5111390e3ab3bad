#!/usr/bin/env bash
# CPU used by the idle game (the component gallery) in a window under Xvfb: starts it, lets it
# settle, reads its user + system time from /proc/<pid>/stat before and after a quiet period,
# and reports the share of one core. Budget: under 1 %.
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

cpu_ticks() {  # utime + stime, the 14th and 15th fields (after the command name in parentheses)
    sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}
sleep 2  # start-up and the first frames are not idle time
before=$(cpu_ticks "$pid")
sleep "$seconds"
after=$(cpu_ticks "$pid")
kill "$pid"  # SDL turns SIGTERM into a quit request: pause, quitting, exit
wait "$runner" || true

hz=$(getconf CLK_TCK)
percent=$(echo "($after - $before) * 100 / ($hz * $seconds)" | bc -l)
printf 'idle CPU of the gallery in a window over %d s: %.2f %% of one core (%d ticks at %d Hz)\n' \
    "$seconds" "$percent" "$((after - before))" "$hz"
if (($(echo "$percent >= $budget_percent" | bc -l))); then
    echo "over the budget of $budget_percent %" >&2
    exit 1
fi
