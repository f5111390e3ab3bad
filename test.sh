#!/usr/bin/env bash
# Sets up the machine, builds the project (Debug, g++) and runs every test with ctest.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash tools/setup.sh
preset=${QUENDLE_TEST_PRESET:-debug}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)" "$@"
