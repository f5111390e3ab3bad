#!/usr/bin/env bash
# Takes the README's and the AppStream metadata's screenshots with the game's own scripted
# driver, headless on the fixed time step, from a fresh data folder: docs/screenshots/
#   win.png           the win screen of level 1
#   level.png         level 2 as it opens
#   hint-cell.png     level 2 after two presses of the hint: the line ringed, the cell that
#                     follows marked and the reason above the board
#   failed-check.png  level 2 filled in wrongly: the check marks the wrong numbers
#   undo-failed-check.png
#                     then Ctrl+Z: the last wrong number taken back
#   level-dark.png, level-high-contrast.png
#                     level 2 as it opens in the Dark and the High contrast theme, picked on
#                     level 1's settings popup
#   line-sums.png     level 1 with its line sums on and a number too big in the middle
#   statistics.png    the settings area's statistics page after level 1 is won
# Commit the PNGs after running it.
set -euo pipefail
# A first start follows the desktop's appearance: these pictures start from Light everywhere.
export GTK_THEME=Adwaita
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target magic-squares

out="$PWD/docs/screenshots"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

screen=MainCanvas/Container/CoreGameScreen
win=MainCanvas/Container/WinScreen
cover=MainCanvas/Loading/LoadingCanvas/Content
cat > "$work/screenshots.script" <<SCRIPT
# First start: consent, then level 1 with its tutorial, won with its one missing number.
wait-until-active ConsentForm/Card/Consent
tap ConsentForm/Card/Consent
wait-until-text $screen/Title "LEVEL 1"
wait-until-inactive $cover
wait-until-active $screen/TutorialPopup/Card/GotIt
tap $screen/TutorialPopup/Card/GotIt
wait 1
tap $screen/Keyboard/Key5
tap $screen/Keyboard/KeyOK
wait-until-text $win/NextLevel/Caption "NEXT LEVEL 2"
wait-until-inactive $cover
wait 2
screenshot $out/win.png
# Level 2, then its two missing numbers filled in wrongly.
tap $win/NextLevel
wait-until-text $screen/Title "LEVEL 2"
wait-until-inactive $cover
wait 1
screenshot $out/level.png
key H
key H
wait 1
screenshot $out/hint-cell.png
tap $screen/Keyboard/Key3
tap $screen/Keyboard/KeyOK
tap $screen/Keyboard/Key4
tap $screen/Keyboard/KeyOK
wait 1.5
expect-text $screen/Title "LEVEL 2"
screenshot $out/failed-check.png
key Ctrl+Z
wait 0.5
screenshot $out/undo-failed-check.png
quit
SCRIPT
build/release/apps/magic_squares/magic-squares --headless --data-dir "$work/data" \
  --script "$work/screenshots.script" > "$work/run.log" 2>&1 ||
  { tail -n 20 "$work/run.log" >&2; echo "screenshots: the script failed" >&2; exit 1; }

source tools/theme-pick.sh
presses=1
for name in level-dark level-high-contrast; do
  {
    pick_theme_lines $presses
    echo "tap $screen/SettingsPopup/Card/Main/DoneButton"
    echo "wait-until-hidden $screen/SettingsPopup"
    echo "tap $screen/Keyboard/Key5"
    echo "tap $screen/Keyboard/KeyOK"
    echo "wait-until-text $win/NextLevel/Caption \"NEXT LEVEL 2\""
    echo "wait-until-inactive $cover"
    echo "tap $win/NextLevel"
    echo "wait-until-text $screen/Title \"LEVEL 2\""
    echo "wait-until-inactive $cover"
    echo "wait 1"
    echo "screenshot $out/$name.png"
    echo "quit"
  } > "$work/$name.script"
  build/release/apps/magic_squares/magic-squares --headless --data-dir "$work/$name" \
    --script "$work/$name.script" > "$work/$name.log" 2>&1 ||
    { tail -n 20 "$work/$name.log" >&2; echo "screenshots: the $name script failed" >&2; exit 1; }
  presses=$((presses + 1))
done
# Level 1 with its line sums turned on and a 9 in the middle (four lines past 15), then, the
# level won, the statistics page.
menu=MainCanvas/Container/MainMenu
pages=MainCanvas/Foreground
cat > "$work/sums.script" <<SCRIPT
wait-until-active ConsentForm/Card/Consent
tap ConsentForm/Card/Consent
wait-until-text $screen/Title "LEVEL 1"
wait-until-inactive $cover
wait-until-active $screen/TutorialPopup/Card/GotIt
tap $screen/TutorialPopup/Card/GotIt
tap $screen/SettingsButton
wait-until-shown $screen/SettingsPopup/Card/Main/LineSums/Switch
tap $screen/SettingsPopup/Card/Main/LineSums/Switch
tap $screen/SettingsPopup/Card/Main/DoneButton
wait-until-hidden $screen/SettingsPopup
key 9
wait 1
screenshot $out/line-sums.png
key BackSpace
key 5
key Return
wait-until-text $win/NextLevel/Caption "NEXT LEVEL 2"
wait-until-inactive $cover
tap $win/Home
wait-until-inactive $cover
wait-until-shown $menu/Settings
tap $menu/Settings
wait-until-shown $pages/SettingsMain/Card/Rows/Statistics
tap $pages/SettingsMain/Card/Rows/Statistics
wait-until-shown $pages/SettingsStatistics/Card/Rows/Hints
wait 0.5
screenshot $out/statistics.png
quit
SCRIPT
build/release/apps/magic_squares/magic-squares --headless --data-dir "$work/sums" \
  --script "$work/sums.script" > "$work/sums.log" 2>&1 ||
  { tail -n 20 "$work/sums.log" >&2; echo "screenshots: the sums script failed" >&2; exit 1; }
ls "$out"/*.png
