#!/usr/bin/env bash
# Screenshots of every screen of the game in every theme, for a look: the scripted driver,
# headless on the fixed time step, over a fresh data folder per theme and a catalogue of three
# levels (the shipped catalogue's first 3x3, 4x4 and 5x5 levels). Writes
#   build/theme-screenshots/<Theme>/NN-<screen>.png
# (not committed). The theme is picked as a player picks it, on the level's settings popup, in a
# first run; the screens come from the next runs, which start in the stored theme. The data
# folder holds a file of its own, so the game does not take it for one it made: the deletion of
# the player's data is refused, and the refusal's message is one of the screens.
#   PRESET=debug tools/theme-screenshots.sh     # another build than release
set -euo pipefail
# A first start follows the desktop's appearance: the picks below count from Light.
export GTK_THEME=Adwaita
cd "$(dirname "${BASH_SOURCE[0]}")/.."
preset=${PRESET:-release}
bash tools/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target magic-squares >/dev/null
game="$PWD/build/$preset/apps/magic_squares/magic-squares"

out="$PWD/build/theme-screenshots"
rm -rf "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first level of each board size.
mapfile -t levels < <(python3 - "$PWD/assets/Levels.json" <<'PY'
import json, sys
levels = json.load(open(sys.argv[1]))["levels"]
for cells in (9, 16, 25):
    print(next(level for level in levels if len(level.split(",")) == cells))
PY
)
cp -r assets "$work/assets"
python3 - "$work/assets/Levels.json" "${levels[@]}" <<'PY'
import json, sys
json.dump({"levels": sys.argv[2:]}, open(sys.argv[1], "w"), indent=2)
PY

source tools/theme-pick.sh
screen=MainCanvas/Container/CoreGameScreen
popup=$screen/SettingsPopup/Card
win=MainCanvas/Container/WinScreen
menu=MainCanvas/Container/MainMenu
pages=MainCanvas/Foreground
popups=MainCanvas/Popups
cover=MainCanvas/Loading/LoadingCanvas/Content

# Taps typing the numbers of level $1's hidden cells (wrong ones, each one more, with "wrong").
type_level() {
  local token digits number
  IFS=, read -ra tokens <<<"$1"
  for token in "${tokens[@]}"; do
    [[ $token == !* ]] || continue
    number=${token#!}
    [ "${2-}" = wrong ] && number=$((number % ${#tokens[@]} + 1))
    digits=$number
    for ((i = 0; i < ${#digits}; i++)); do echo "tap $screen/Keyboard/Key${digits:i:1}"; done
    echo "tap $screen/Keyboard/KeyOK"
  done
}

# Runs script $2 over the data folder $1; a failure prints the end of the run's output.
run() {
  "$game" --headless --data-dir "$1" --assets-dir "$work/assets" --script "$2" \
    >"$2.log" 2>&1 || { tail -n 20 "$2.log" >&2; echo "theme-screenshots: $2 failed" >&2; exit 1; }
}

presses=0
for theme in Light Dark HighContrast; do
  shots="$out/$theme"
  data="$work/$theme"
  mkdir -p "$shots" "$data"
  echo "not the game's" >"$data/keep.txt"

  # Consent, the 3x3 tutorial, then the theme row of the level's settings, pressed until the
  # theme is picked.
  {
    pick_theme_lines $presses
    echo "quit"
  } >"$work/$theme-pick.script"
  run "$data" "$work/$theme-pick.script"

  # The start, level 1 with its popups, its win, level 2 (4x4) and its win, the main menu and
  # the settings area, down to the refused deletion.
  {
    echo "frames 2"
    echo "screenshot $shots/01-preloader.png"
    echo "wait-until-text $screen/Title \"LEVEL 1\""
    echo "wait-until-inactive $cover"
    echo "wait 0.5"
    echo "screenshot $shots/02-level-3x3.png"
    echo "tap $screen/InfoButton"
    echo "wait-until-shown $screen/TutorialPopup/Card/GotIt"
    echo "wait 0.5"
    echo "screenshot $shots/03-tutorial-3x3.png"
    echo "tap $screen/TutorialPopup/Card/GotIt"
    echo "wait-until-hidden $screen/TutorialPopup"
    echo "tap $screen/SettingsButton"
    echo "wait-until-shown $popup/Main/Theme"
    echo "wait 0.5"
    echo "screenshot $shots/04-level-settings.png"
    echo "tap $popup/Main/AboutButton"
    echo "wait-until-shown $popup/About/PrivacySettingsButton"
    echo "wait 0.5"
    echo "screenshot $shots/05-level-settings-about.png"
    echo "tap $popup/About/PrivacySettingsButton"
    echo "wait-until-shown $popup/PrivacySettings/AdsPreferencesButton"
    echo "wait 0.5"
    echo "screenshot $shots/06-level-settings-privacy.png"
    echo "tap $popup/PrivacySettings/AdsPreferencesButton"
    echo "wait-until-shown $popup/AdsPreferences/Status"
    echo "wait 0.5"
    echo "screenshot $shots/07-level-settings-ads.png"
    echo "tap $popup/AdsPreferences/Back"
    echo "tap $popup/PrivacySettings/DeleteMyDataButton"
    echo "wait-until-shown $popup/DeleteMyData/ConfirmButton"
    echo "wait 0.5"
    echo "screenshot $shots/08-level-settings-delete.png"
    echo "tap $popup/DeleteMyData/Back"
    echo "tap $popup/PrivacySettings/Back"
    echo "tap $popup/About/Back"
    echo "tap $popup/Main/DoneButton"
    echo "wait-until-hidden $screen/SettingsPopup"
    type_level "${levels[0]}"
    echo "wait-until-text $win/NextLevel/Caption \"NEXT LEVEL 2\""
    echo "wait-until-inactive $cover"
    echo "wait 2"
    echo "screenshot $shots/09-win.png"
    echo "tap $win/NextLevel"
    echo "wait-until-shown $cover"
    echo "screenshot $shots/10-loading.png"
    echo "wait-until-text $screen/Title \"LEVEL 2\""
    echo "wait-until-inactive $cover"
    echo "wait-until-shown $screen/TutorialPopup/Card/GotIt"
    echo "wait 0.5"
    echo "screenshot $shots/11-tutorial-4x4.png"
    echo "tap $screen/TutorialPopup/Card/GotIt"
    echo "wait-until-hidden $screen/TutorialPopup"
    echo "screenshot $shots/12-level-4x4.png"
    type_level "${levels[1]}"
    echo "wait-until-text $win/NextLevel/Caption \"NEXT LEVEL 3\""
    echo "wait-until-inactive $cover"
    echo "tap $win/Home"
    echo "wait-until-inactive $cover"
    echo "wait-until-shown $menu/ContinueGroup/Continue"
    echo "wait 0.5"
    echo "screenshot $shots/13-menu.png"
    echo "tap $menu/ContinueGroup/Restart"
    echo "wait-until-shown $popups/RestartPopup/Panel/No"
    echo "wait 0.5"
    echo "screenshot $shots/14-restart.png"
    echo "tap $popups/RestartPopup/Panel/No"
    echo "wait-until-hidden $popups/RestartPopup"
    echo "wait 0.5"
    echo "tap $menu/Settings"
    echo "wait-until-shown $pages/SettingsMain/Card/Rows/About"
    echo "wait 0.5"
    echo "screenshot $shots/15-settings.png"
    echo "tap $pages/SettingsMain/Card/Rows/Statistics"
    echo "wait-until-shown $pages/SettingsStatistics/Card/Rows/Hints"
    echo "wait 0.5"
    echo "screenshot $shots/15-settings-statistics.png"
    echo "tap $pages/SettingsStatistics/Header/Back"
    echo "wait-until-shown $pages/SettingsMain/Card/Rows/About"
    echo "tap $pages/SettingsMain/Card/Rows/About"
    echo "wait-until-shown $pages/SettingsAbout/Card/Rows/PrivacySettings"
    echo "wait 0.5"
    echo "screenshot $shots/16-settings-about.png"
    echo "tap $pages/SettingsAbout/Card/Rows/PrivacySettings"
    echo "wait-until-shown $pages/SettingsPrivacy/Card/Rows/AdsPreferences"
    echo "wait 0.5"
    echo "screenshot $shots/17-settings-privacy.png"
    echo "tap $pages/SettingsPrivacy/Card/Rows/AdsPreferences"
    echo "wait-until-shown $pages/SettingsAdsPreferences/Header/Back"
    echo "wait 0.5"
    echo "screenshot $shots/18-settings-ads.png"
    echo "tap $pages/SettingsAdsPreferences/Header/Back"
    echo "wait-until-shown $pages/SettingsPrivacy/Card/Rows/DeleteData"
    echo "tap $pages/SettingsPrivacy/Card/Rows/DeleteData"
    echo "wait-until-shown $popups/DeleteMyDataPopup/Panel/Yes"
    echo "wait 0.5"
    echo "screenshot $shots/19-delete-data.png"
    echo "tap $popups/DeleteMyDataPopup/Panel/Yes"
    echo "wait-until-shown $popups/DeleteDataFailedPopup/Panel/Yes"
    echo "wait 0.5"
    echo "screenshot $shots/20-delete-data-failed.png"
    echo "quit"
  } >"$work/$theme-screens.script"
  run "$data" "$work/$theme-screens.script"

  # Level 3 (5x5): its tutorial, then every hidden number wrong and the check.
  {
    echo "wait-until-text $screen/Title \"LEVEL 3\""
    echo "wait-until-inactive $cover"
    echo "wait-until-shown $screen/TutorialPopup/Card/GotIt"
    echo "wait 0.5"
    echo "screenshot $shots/21-tutorial-5x5.png"
    echo "tap $screen/TutorialPopup/Card/GotIt"
    echo "wait-until-hidden $screen/TutorialPopup"
    type_level "${levels[2]}" wrong
    echo "wait 2"
    echo "screenshot $shots/22-failed-check-5x5.png"
    echo "key l"
    echo "wait 0.5"
    echo "screenshot $shots/23-line-sums-5x5.png"
    echo "quit"
  } >"$work/$theme-check.script"
  run "$data" "$work/$theme-check.script"

  presses=$((presses + 1))
done
find "$out" -name '*.png' | sort
