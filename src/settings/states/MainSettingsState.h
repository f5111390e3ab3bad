#pragma once

#include <memory>

#include "common/localization/ILocalizedStringDatabase.h"
#include "core_game/line_sums/ILineSumSettings.h"
#include "core_game/sound/ISoundSettings.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/ui/EventSystem.h"
#include "runtime_state_machine/implementations/StateBase.h"
#include "settings/screens/SettingsMainScreen.h"
#include "settings/screens/SettingsScreen.h"
#include "settings/states/ISettingsChangeNotifier.h"
#include "settings/theme/IThemeService.h"
#include "utils/instance_container/IInstanceContainer.h"
#include "utils/instance_container/ScreenWrapper.h"

namespace quendle::settings::states {

/// The settings machine's state of the main page. Entering fades the page in, then connects
/// how to play (-> `RequestTutorial`), about (-> `RequestAboutScreen`) and the page's back
/// button (-> `RequestClose`); the first of how to play and about disconnects all three, so each
/// acts at most once per entry. The statistics row (or the S key) asks for the statistics page
/// (-> `RequestStatisticsScreen`) likewise. The sound switch shows the game's stored sound
/// setting and changes it; the line-sums row (or the L key) the line-sums setting. Leaving
/// disconnects everything and starts the page's fade-out. The page must be published in its
/// container (std::logic_error otherwise).
class MainSettingsState final : public runtime_state_machine::implementations::StateBase<> {
public:
    using ScreenContainer = utils::instance_container::IInstanceContainer<
        utils::instance_container::ScreenWrapper<screens::SettingsMainScreen>>;

    MainSettingsState(std::shared_ptr<ScreenContainer> screenInstance,
                      std::shared_ptr<ISettingsChangeNotifier> settingsChangeNotifier,
                      std::shared_ptr<core_game::sound::ISoundSettings> soundSettings,
                      std::shared_ptr<theme::IThemeService> themes,
                      std::shared_ptr<common::localization::ILocalizedStringDatabase> strings,
                      std::shared_ptr<core_game::line_sums::ILineSumSettings> lineSums,
                      std::shared_ptr<engine::ui::EventSystem> eventSystem);

    engine::async::Task<void> OnEnter(engine::async::CancellationToken cancellationToken) override;
    engine::async::Task<void> OnExit(engine::async::CancellationToken cancellationToken) override;
    void Dispose() override;

private:
    utils::instance_container::ScreenWrapper<screens::SettingsMainScreen> Page() const;
    void Disconnect();
    void OnHowToPlayButtonClick();
    void OnAboutButtonClick();
    void OnStatisticsButtonClick();
    void OnKey(const engine::ui::KeyEvent& key);

    std::shared_ptr<ScreenContainer> _screenInstance;
    std::shared_ptr<ISettingsChangeNotifier> _settingsChangeNotifier;
    std::shared_ptr<core_game::sound::ISoundSettings> _soundSettings;
    std::shared_ptr<theme::IThemeService> _themes;
    std::shared_ptr<common::localization::ILocalizedStringDatabase> _strings;
    std::shared_ptr<core_game::line_sums::ILineSumSettings> _lineSums;
    std::shared_ptr<engine::ui::EventSystem> _eventSystem;
    engine::events::ScopedSubscription _statisticsClick;
    engine::events::ScopedSubscription _keys;
    engine::events::ScopedSubscription _howToPlayClick;
    engine::events::ScopedSubscription _aboutClick;
    engine::events::ScopedSubscription _backClick;
    engine::events::ScopedSubscription _soundChange;
};

}  // namespace quendle::settings::states
