#!/usr/bin/env bash
# Compares our uniqueness check (count completions up to 2) with a general constraint solver,
# MiniZinc with Gecode from Debian's packages, on the same 5x5 fixtures.
#
#   bash bench/core_game/solver/minizinc_compare.sh [build-dir]    (default build/release)
#
# Skips with a message when minizinc is not installed (apt-get install minizinc). Prints, per
# fixture, the median of our check, MiniZinc's wall time and Gecode's own solve time (without
# the flattening), and the ratios.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="${1:-$root/build/release}"
bench="$build/bench/core_game/solver/bench_core_game_solver"
runs=${MINIZINC_RUNS:-5}

if ! command -v minizinc >/dev/null 2>&1; then
    echo "minizinc is not installed; skipping the comparison (apt-get install minizinc)"
    exit 0
fi
if [[ ! -x "$bench" ]]; then
    echo "no $bench; build it first: cmake --preset release && cmake --build --preset release" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Our medians in milliseconds, by fixture name.
"$bench" --benchmark_filter='Uniqueness5x5' --benchmark_format=csv 2>/dev/null |
    awk -F, '/_median"?,/ { name = $1; gsub(/"/, "", name); sub(/^Uniqueness5x5\//, "", name);
                            sub(/\/repeats:.*$/, "", name); print name, $3 }' >"$work/ours.txt"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf "%-12s %10s %14s %14s %10s %10s\n" fixture "ours ms" "minizinc ms" "gecode ms" \
    "wall x" "solve x"
while read -r name level; do
    [[ -z "$name" || "$name" == \#* ]] && continue
    # The level string as a dzn table: editable cells ("!") are 0.
    awk -v level="$level" 'BEGIN {
        n = split(level, t, ","); size = int(sqrt(n) + 0.5);
        printf "n = %d;\ngivens = [|", size;
        for (i = 1; i <= n; ++i) {
            v = (t[i] ~ /!/) ? 0 : t[i];
            printf "%s%s", v, (i % size == 0) ? (i == n ? "|];\n" : "|") : ",";
        }
    }' >"$work/$name.dzn"
    : >"$work/wall.txt"
    : >"$work/solve.txt"
    for ((i = 0; i < runs; ++i)); do
        start=$(date +%s%N)
        # Debian's Gecode library warns about its own global redefinitions on every run.
        if ! minizinc --solver gecode --all-solutions -n 2 --statistics \
            "$here/magic_square.mzn" "$work/$name.dzn" >"$work/out.txt" 2>"$work/err.txt"; then
            cat "$work/err.txt" >&2
            exit 1
        fi
        end=$(date +%s%N)
        echo "scale=3; ($end - $start) / 1000000" | bc >>"$work/wall.txt"
        # Gecode reports solveTime in seconds.
        grep -o 'solveTime=[0-9.e-]*' "$work/out.txt" | tail -1 | cut -d= -f2 |
            awk '{ printf "%.4f\n", $1 * 1000 }' >>"$work/solve.txt"
        found=$(grep -c -- '^----------$' "$work/out.txt" || true)
        if [[ "$found" != 1 ]]; then
            echo "$name: minizinc found $found completions, expected 1" >&2
            exit 1
        fi
    done
    ours=$(awk -v n="$name" '$1 == n { print $2 }' "$work/ours.txt")
    wall=$(median <"$work/wall.txt")
    solve=$(median <"$work/solve.txt")
    printf "%-12s %10.4f %14.1f %14.2f %10.0f %10.0f\n" "$name" "$ours" "$wall" "$solve" \
        "$(echo "$wall / $ours" | bc -l)" "$(echo "$solve / $ours" | bc -l)"
done <"$here/uniqueness_fixtures.txt"
