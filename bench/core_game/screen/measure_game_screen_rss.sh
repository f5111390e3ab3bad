#!/usr/bin/env bash
# Peak resident memory (VmHWM) of the game process showing the game screen of a 5x5 level,
# headless with the software renderer: the tutorial is opened and closed, the board filled and
# checked (the check wave plays over every cell), and the win screen shown.
#
#   bench/core_game/screen/measure_game_screen_rss.sh [build/release/apps/magic_squares/magic-squares]
#
# Prints "VmHWM: N kB" (the kernel's own peak for the process, read from /proc/<pid>/status
# until it exits) and exits 1 when it is 60 MB or more.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
game="${1:-build/release/apps/magic_squares/magic-squares}"
export SDL_AUDIODRIVER=dummy
"$game" --headless --preview CoreGameScreen --level-number 60 \
    --script "$here/rss_check_wave.script" >/dev/null &
pid=$!
peak=0
while kill -0 "$pid" 2>/dev/null; do
    if value=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null) && [ -n "$value" ]; then
        peak=$value
    fi
    sleep 0.02
done
wait "$pid"
echo "VmHWM: ${peak} kB"
if [ "$peak" -ge $((60 * 1024)) ]; then
    echo "over the 60 MB budget" >&2
    exit 1
fi
