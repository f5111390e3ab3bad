# Sourced by the screenshot scripts: script lines of a first start that give consent, dismiss
# level 1's tutorial and press the theme row of its settings popup $1 times (from Light: 1 is
# Dark, 2 High contrast), leaving the popup open. $screen names the level screen's node.
pick_theme_lines() {
  local row=$screen/SettingsPopup/Card/Main/Theme
  echo "wait-until-active ConsentForm/Card/Consent"
  echo "tap ConsentForm/Card/Consent"
  echo "wait-until-text $screen/Title \"LEVEL 1\""
  echo "wait-until-inactive MainCanvas/Loading/LoadingCanvas/Content"
  echo "wait-until-active $screen/TutorialPopup/Card/GotIt"
  echo "tap $screen/TutorialPopup/Card/GotIt"
  echo "wait-until-hidden $screen/TutorialPopup"
  echo "tap $screen/SettingsButton"
  echo "wait-until-shown $row"
  for ((press = 0; press < $1; press++)); do echo "tap $row"; done
}
