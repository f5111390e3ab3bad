#!/usr/bin/env bash
# Peak resident memory (VmHWM) of the game process showing the game screen of a 5x5 level,
# headless with the software renderer, while the check animation plays.
#
#   bench/core_game/screen/measure_game_screen_rss.sh [build/release/apps/magic_squares/magic-squares]
#
# Prints "VmHWM: N kB" (the kernel's peak of the process) and exits 1 when it is 60 MB or more.
set -euo pipefail
game="${1:-build/release/apps/magic_squares/magic-squares}"
level="17,24,1,8,15,23,!5,7,14,16,4,6,!13,20,22,10,12,19,!21,3,11,18,25,2,!9"
export SDL_AUDIODRIVER=dummy
"$game" --headless --fixed-step --preview CoreGameScreen --level "$level" --tutorial --frames 900 \
    >/dev/null &
pid=$!
peak=0
while kill -0 "$pid" 2>/dev/null; do
    if value=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null) && [ -n "$value" ]; then
        peak=$value
    fi
    sleep 0.05
done
wait "$pid"
echo "VmHWM: ${peak} kB"
if [ "$peak" -ge $((60 * 1024)) ]; then
    echo "over the 60 MB budget" >&2
    exit 1
fi
