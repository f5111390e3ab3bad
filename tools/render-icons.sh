#!/usr/bin/env bash
# Renders the game's icon (packaging/icons/magic-squares.svg) to the PNG sizes of the hicolor
# theme that are installed beside it. Run after changing the SVG and commit the PNGs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash tools/setup.sh
for size in 48 64 128 256 512; do
  mkdir -p "packaging/icons/${size}x${size}"
  rsvg-convert --width "$size" --height "$size" packaging/icons/magic-squares.svg \
    --output "packaging/icons/${size}x${size}/magic-squares.png"
done
