#pragma once

#include <memory>

#include "common/localization/ILocalizedStringDatabase.h"
#include "core_game/statistics/IStatisticsService.h"
#include "core_game/user/IUserDataProvider.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/ui/EventSystem.h"
#include "runtime_state_machine/implementations/StateBase.h"
#include "settings/screens/SettingsScreen.h"
#include "settings/screens/StatisticsSettingsScreen.h"
#include "settings/states/ISettingsChangeNotifier.h"
#include "utils/instance_container/IInstanceContainer.h"
#include "utils/instance_container/ScreenWrapper.h"

namespace quendle::settings::states {

/// The settings machine's state of the statistics page. Entering fills the page from the
/// player's statistics in their language (a size without a win shows "–" for its times; the
/// hints used are those the progress counts on every level), then
/// fades it in; its back button, Escape or Backspace ask for the main page
/// (-> `RequestMainScreen`), its close button closes the area (-> `RequestClose`). Leaving
/// disconnects them and starts the fade-out. The page must be published in its container
/// (std::logic_error otherwise).
class StatisticsSettingsState final : public runtime_state_machine::implementations::StateBase<> {
public:
    using ScreenContainer = utils::instance_container::IInstanceContainer<
        utils::instance_container::ScreenWrapper<screens::StatisticsSettingsScreen>>;

    StatisticsSettingsState(std::shared_ptr<ScreenContainer> screenInstance,
                            std::shared_ptr<ISettingsChangeNotifier> settingsChangeNotifier,
                            std::shared_ptr<core_game::statistics::IStatisticsService> statistics,
                            std::shared_ptr<common::localization::ILocalizedStringDatabase> strings,
                            std::shared_ptr<engine::ui::EventSystem> eventSystem,
                            std::shared_ptr<core_game::user::IUserDataProvider> progress);

    engine::async::Task<void> OnEnter(engine::async::CancellationToken cancellationToken) override;
    engine::async::Task<void> OnExit(engine::async::CancellationToken cancellationToken) override;
    void Dispose() override;

private:
    utils::instance_container::ScreenWrapper<screens::StatisticsSettingsScreen> Page() const;
    engine::async::Task<void> Fill(screens::StatisticsSettingsScreen& page,
                                   engine::async::CancellationToken cancellationToken);
    void Back();
    void Disconnect();

    std::shared_ptr<ScreenContainer> _screenInstance;
    std::shared_ptr<ISettingsChangeNotifier> _settingsChangeNotifier;
    std::shared_ptr<core_game::statistics::IStatisticsService> _statistics;
    std::shared_ptr<common::localization::ILocalizedStringDatabase> _strings;
    std::shared_ptr<engine::ui::EventSystem> _eventSystem;
    std::shared_ptr<core_game::user::IUserDataProvider> _progress;
    engine::events::ScopedSubscription _backClick;
    engine::events::ScopedSubscription _closeClick;
    engine::events::ScopedSubscription _keys;
};

}  // namespace quendle::settings::states
