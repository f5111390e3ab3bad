#!/usr/bin/env bash
# Sets up the machine, builds the game in Release and runs it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target magic-squares
exec build/release/apps/magic_squares/magic-squares "$@"
