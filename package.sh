#!/usr/bin/env bash
# Sets up the machine, builds the game in Release and makes its Debian package with CPack:
# build/magic-squares_<version>_<arch>.deb (the game only; not the level tool nor the
# development backend). Install it with `sudo apt install ./build/magic-squares_*.deb`.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target magic-squares magic_squares_packaging
cpack --config build/release/CPackConfig.cmake -B build/package
mv -f build/package/magic-squares_*.deb build/
ls build/magic-squares_*.deb
