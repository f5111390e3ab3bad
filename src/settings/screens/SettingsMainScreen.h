#pragma once

#include <vector>

#include "core_game/line_sums/LineSumsSettingItem.h"
#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Toggle.h"
#include "settings/theme/ThemeSettingItem.h"

namespace quendle::settings::screens {

/// The main settings page: the sound switch, the theme, the line sums, how to play, the
/// statistics and about (`StatisticsButtonClick`). Its events
/// (raised only when subscribed) follow the controls: `SoundToggleChange` with the switch's new
/// value, `HowToPlayButtonClick`, `AboutButtonClick`; the theme row acts on the theme service it
/// is connected to. Fields are set in the layout.
class SettingsMainScreen : public engine::scene::Component {
public:
    engine::scene::Ref<engine::ui::Toggle> soundToggle;
    engine::scene::Ref<engine::ui::Button> howToPlayButton;
    engine::scene::Ref<engine::ui::Button> aboutButton;
    engine::scene::Ref<theme::ThemeSettingItem> themeItem;
    engine::scene::Ref<core_game::line_sums::LineSumsSettingItem> lineSumsItem;
    engine::scene::Ref<engine::ui::Button> statisticsButton;
    /// The page's automatic layouts, frozen once the page has been laid out.
    std::vector<engine::scene::Ref<engine::ui::LayoutGroup>> layoutGroups;

    engine::events::Event<bool> SoundToggleChange;
    engine::events::Event<> HowToPlayButtonClick;
    engine::events::Event<> AboutButtonClick;
    engine::events::Event<> StatisticsButtonClick;

    static void DescribeLayout(engine::layout::ComponentType<SettingsMainScreen>& type);

    /// Takes the how-to-play button off the page.
    void DisableHowToPlayButton();
    /// Switches off every layout group: the controls stay where they were last put.
    void DisableLayoutGroups();
    /// Shows `on` on the sound switch without raising `SoundToggleChange`.
    void SetSoundToggle(bool on);

protected:
    void Awake() override;

private:
    engine::events::ScopedSubscription _soundChange;
    engine::events::ScopedSubscription _howToPlayClick;
    engine::events::ScopedSubscription _aboutClick;
    engine::events::ScopedSubscription _statisticsClick;
};

}  // namespace quendle::settings::screens
