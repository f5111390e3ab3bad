/*
 * Turns taps and switches on the main page into the page's own events, so listeners needn't know
 * its controls. The layout fills the references, `Awake` hooks them up, and the remaining methods
 * adjust the page from outside. A control absent from the layout is skipped throughout.
 */
#include "settings/screens/SettingsMainScreen.h"

#include "engine/scene/Scene.h"

namespace quendle::settings::screens {

void SettingsMainScreen::DescribeLayout(engine::layout::ComponentType<SettingsMainScreen>& type) {
    type.Reference("soundToggle", &SettingsMainScreen::soundToggle)
        .Reference("howToPlayButton", &SettingsMainScreen::howToPlayButton)
        .Reference("aboutButton", &SettingsMainScreen::aboutButton)
        .Reference("themeItem", &SettingsMainScreen::themeItem)
        .Reference("lineSumsItem", &SettingsMainScreen::lineSumsItem)
        .Reference("statisticsButton", &SettingsMainScreen::statisticsButton)
        .References("layoutGroups", &SettingsMainScreen::layoutGroups);
}

void SettingsMainScreen::Awake() {
    if (soundToggle) {
        _soundChange =
            soundToggle->OnValueChanged.SubscribeScoped([this](bool on) { SoundToggleChange(on); });
    }
    if (howToPlayButton) {
        _howToPlayClick =
            howToPlayButton->OnClick.SubscribeScoped([this] { HowToPlayButtonClick.Raise(); });
    }
    if (aboutButton) {
        _aboutClick = aboutButton->OnClick.SubscribeScoped([this] { AboutButtonClick.Raise(); });
    }
    if (statisticsButton) {
        _statisticsClick =
            statisticsButton->OnClick.SubscribeScoped([this] { StatisticsButtonClick.Raise(); });
    }
}

void SettingsMainScreen::DisableHowToPlayButton() {
    if (howToPlayButton) {
        howToPlayButton->GetNode().SetActive(false);
    }
}

// Without a scene the layout pass is skipped, but the groups are still switched off. Children
// added or resized afterwards won't be arranged by these groups.
void SettingsMainScreen::DisableLayoutGroups() {
    // The groups keep the children where they last put them: make sure they have put them.
    if (engine::scene::Scene* scene = GetScene()) {
        scene->EnsureLayout();
    }
    for (const auto& layoutGroup : layoutGroups) {
        if (layoutGroup) {
            layoutGroup->SetEnabled(false);
        }
    }
}

// A plain value change would raise `OnValueChanged`, which `Awake` forwards as
// `SoundToggleChange`, as if the player had flipped the switch.
void SettingsMainScreen::SetSoundToggle(bool on) {
    if (soundToggle) {
        soundToggle->SetIsOnWithoutNotify(on);
    }
}

}  // namespace quendle::settings::screens
