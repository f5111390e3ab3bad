#!/usr/bin/env bash
# Cold start of the component gallery to its first presented frame, headless: runs the game
# executable with --gallery --headless --frames 1 several times and reports the wall time of
# each whole run (start, first frame, exit). Budget: median under 150 ms.
# Usage: bench/engine/render/cold_start.sh [path/to/magic-squares] [runs]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
bin="${1:-$root/build/release/apps/magic_squares/magic-squares}"
runs="${2:-20}"
budget_ms=150
[[ -x "$bin" ]] || { echo "no executable at $bin (build the release preset)" >&2; exit 2; }

"$bin" --gallery --headless --frames 1 >/dev/null  # warm the file cache once
times=()
for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$bin" --gallery --headless --frames 1 >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median_us=${sorted[$((runs / 2))]}
printf 'cold start, headless gallery to first frame (%d runs): min %.1f ms, median %.1f ms, max %.1f ms\n' \
    "$runs" "$(echo "${sorted[0]} / 1000" | bc -l)" "$(echo "$median_us / 1000" | bc -l)" \
    "$(echo "${sorted[$((runs - 1))]} / 1000" | bc -l)"
if ((median_us > budget_ms * 1000)); then
    echo "over the budget of $budget_ms ms" >&2
    exit 1
fi
