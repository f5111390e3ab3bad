#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/advertising_identifier/IAdsIdentifierProvider.h"
#include "common/asset_provider/IAssetProvider.h"
#include "common/localization/ILocalizedStringDatabase.h"
#include "core_game/endless/IEndlessLevelSource.h"
#include "core_game/endless/IEndlessProgress.h"
#include "core_game/line_sums/ILineSumSettings.h"
#include "core_game/screen/CoreGameScreen.h"
#include "core_game/sound/ISoundPlayer.h"
#include "core_game/statistics/IStatisticsService.h"
#include "core_game/statistics/LevelClock.h"
#include "core_game/user/IUserDataProvider.h"
#include "engine/async/CancellationSource.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/container/IDisposable.h"
#include "engine/device/IDeviceInfo.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventSystem.h"
#include "logger/ILogger.h"
#include "main/root_state/CoreStatePayload.h"
#include "main/root_state/IChangeRootStateNotifier.h"
#include "main/root_state/WinStatePayload.h"
#include "main/ui/MainCanvas.h"
#include "modules/analytics/LevelAnalytics.h"
#include "runtime_state_machine/implementations/StateBase.h"
#include "settings/theme/IThemeService.h"
#include "utils/application_events/IApplicationEventsListenerCollector.h"
#include "utils/instance_container/IInstanceContainer.h"
#include "utils/time/IUtcClock.h"

namespace quendle::core_game::states {

/// The root state that plays one level.
///
/// Entry: loads the catalogue "Levels" (a JSON object whose "levels" is a list of level strings)
/// and the screen "CoreGameScreen" through its asset provider, places the screen in the main
/// canvas's container, answers its events and hands it the level; the level is playable from
/// the end of the entry (`_startTime`). The settings popup's privacy-policy and terms buttons
/// open the addresses of the configuration asset "LegalLinks" with the device's browser; without
/// that asset they open nothing (logged).
///
/// A level number outside the catalogue (a stored progress from a build that shipped more
/// levels) plays level 0 instead, with a warning; a stored next-level number outside it is reset
/// to 0 and saved, so the progress goes on from there. A level the board cannot read (a damaged
/// catalogue entry) is logged and skipped for the next one that it can, on entry and when the
/// next level is stored after a win, so the progress never points at a level that cannot be
/// shown. A catalogue that cannot be loaded or read, an empty one, one with no level that can be
/// played, or a screen that cannot be loaded fails the entry.
///
/// Winning moves the next-level number on (to 0 after the last level), saves the progress at
/// once, waits `DelayBeforeWinScreen` of game time and asks for the win state with the level,
/// the whole seconds spent in it and the level string. The screen gets the keyboard focus once
/// it shows the level, so the desktop keys play it. The settings popup's theme row (in the
/// player's language) shows the player's theme and changes it while the screen lives; its
/// line-sums row and the L key turn the board's line-sum gauges on and off. Every rung
/// of the hint ladder the player climbs is counted for the level in the progress, saved at once,
/// and sent as "g_hint_used".
///
/// Entered with `CoreStatePayload::ContinueEndless()` it plays the endless level stored as the
/// next one instead, as `IEndlessLevelSource` makes it (the entry waits for it under the loading
/// cover), titled with the localised "EndlessLevelTitle" (its "{0}" the endless index); once the
/// level shows, the endless level after it is prepared. Winning it stores the next endless
/// level (the catalogue's progress stays) and asks for the win state with
/// `WinStatePayload::Endless`. While the catalogue's last level is played the stored endless
/// level is prepared, and its win is marked `LastOfCatalogue`. The in-level deletion of the
/// progress also puts the endless mode back to its first level, and empties the statistics.
///
/// Statistics: the level is timed in game time from the first frame that takes input (the
/// keyboard no longer blocked by the loading cover) to the win, the background left out; the
/// win is recorded with the board size and that time, and every failed check as one. Main
/// thread only.
class CoreGameState final
    : public runtime_state_machine::implementations::StateBase<main::root_state::CoreStatePayload> {
public:
    static constexpr std::string_view CoreGameScreenAssetKey = "CoreGameScreen";
    static constexpr std::string_view LevelsAssetKey = "Levels";
    static constexpr double DelayBeforeWinScreen = 0.5;
    static constexpr const char* EndlessTitleLocalizationKey = "EndlessLevelTitle";

    CoreGameState(
        std::shared_ptr<common::asset_provider::IAssetProvider> assetProvider,
        std::shared_ptr<utils::instance_container::IInstanceContainer<main::ui::MainCanvas>>
            mainCanvasInstanceContainer,
        std::shared_ptr<main::root_state::IChangeRootStateNotifier> changeRootStateNotifier,
        std::shared_ptr<user::IUserDataProvider> userDataProvider,
        std::shared_ptr<common::advertising_identifier::IAdsIdentifierProvider>
            adsIdentifierProvider,
        std::shared_ptr<utils::time::IUtcClock> clock, std::shared_ptr<logger::ILogger> logger,
        std::shared_ptr<engine::ui::EventSystem> eventSystem,
        std::shared_ptr<sound::ISoundPlayer> soundPlayer,
        std::shared_ptr<engine::device::IDeviceInfo> deviceInfo,
        std::shared_ptr<settings::theme::IThemeService> themes,
        std::shared_ptr<common::localization::ILocalizedStringDatabase> strings,
        std::shared_ptr<modules::analytics::LevelAnalytics> levelAnalytics,
        std::shared_ptr<endless::IEndlessLevelSource> endlessLevels,
        std::shared_ptr<endless::IEndlessProgress> endlessProgress,
        std::shared_ptr<statistics::IStatisticsService> statistics,
        std::shared_ptr<line_sums::ILineSumSettings> lineSums,
        std::shared_ptr<utils::application_events::IApplicationEventsListenerCollector>
            applicationEvents);

    using StateBase<main::root_state::CoreStatePayload>::OnEnter;
    engine::async::Task<void> OnEnter(main::root_state::CoreStatePayload payload,
                                      engine::async::CancellationToken cancellationToken) override;
    engine::async::Task<void> OnExit(engine::async::CancellationToken cancellationToken) override;
    /// Releases the screen and the asset provider, last pushed first; a failing disposal stops
    /// there and is passed on.
    void Dispose() override;

    /// The level being played (after the entry; 0-based).
    [[nodiscard]] int LevelNumber() const { return _levelNumber; }
    /// The endless level being played (counted from 1), 0 for a catalogue level.
    [[nodiscard]] int EndlessIndex() const { return _endlessIndex; }
    [[nodiscard]] screen::CoreGameScreen* Screen() const { return _coreGameScreen.Get(); }

private:
    engine::async::Task<void> LoadGlobalData(engine::async::CancellationToken cancellationToken);
    engine::async::Task<void> InitializeScreen(engine::async::CancellationToken cancellationToken);
    void ChooseLevel();
    engine::async::Task<void> LoadEndlessLevel(engine::async::CancellationToken cancellationToken);
    /// The endless level the player will want next: the one after this endless level, or on the
    /// catalogue's last level the stored one.
    void PrepareEndless();
    /// The first level from `from` on (wrapping) that the board can read, logging each one
    /// skipped; -1 when none can.
    int FirstPlayableFrom(int from) const;

    void OnInfoButtonClick();
    void OnTryShowTutorial();
    void OnShowSettings();
    void OnRequestDeleteData();
    void OnWinLevel();
    void OnHintUsed(hints::HintStep step);
    /// The progress of the won level moved on and saved, and what the win state is to show.
    main::root_state::WinStatePayload WinCatalogueLevel(std::int32_t secondsInLevel);
    main::root_state::WinStatePayload WinEndlessLevel(std::int32_t secondsInLevel);
    void ConnectLineSums(screen::CoreGameScreen& gameScreen, std::string caption);
    engine::async::Task<void> StartTimingWhenPlayable(
        engine::async::CancellationToken cancellationToken);

    std::shared_ptr<common::asset_provider::IAssetProvider> _assetProvider;
    std::shared_ptr<utils::instance_container::IInstanceContainer<main::ui::MainCanvas>>
        _mainCanvasInstanceContainer;
    std::shared_ptr<main::root_state::IChangeRootStateNotifier> _changeRootStateNotifier;
    std::shared_ptr<user::IUserDataProvider> _userDataProvider;
    std::shared_ptr<common::advertising_identifier::IAdsIdentifierProvider> _adsIdentifierProvider;
    std::shared_ptr<utils::time::IUtcClock> _clock;
    std::shared_ptr<logger::ILogger> _logger;
    std::shared_ptr<engine::ui::EventSystem> _eventSystem;
    std::shared_ptr<sound::ISoundPlayer> _soundPlayer;
    std::shared_ptr<engine::device::IDeviceInfo> _deviceInfo;
    std::shared_ptr<settings::theme::IThemeService> _themes;
    std::shared_ptr<common::localization::ILocalizedStringDatabase> _strings;
    std::shared_ptr<modules::analytics::LevelAnalytics> _levelAnalytics;
    std::shared_ptr<endless::IEndlessLevelSource> _endlessLevels;
    std::shared_ptr<endless::IEndlessProgress> _endlessProgress;
    std::shared_ptr<statistics::IStatisticsService> _statistics;
    std::shared_ptr<line_sums::ILineSumSettings> _lineSums;
    std::shared_ptr<utils::application_events::IApplicationEventsListenerCollector>
        _applicationEvents;
    std::shared_ptr<statistics::LevelClock> _levelClock;
    std::vector<std::shared_ptr<engine::container::IDisposable>> _disposables;
    std::vector<std::string> _levels;
    engine::scene::Ref<screen::CoreGameScreen> _coreGameScreen;
    int _levelNumber = 0;
    int _endlessIndex = 0;
    std::string _endlessTitle;
    std::chrono::system_clock::time_point _startTime{};
    std::vector<engine::events::ScopedSubscription> _screenSubscriptions;
    // Cancelled by Dispose, so a pending way to the win screen does not outlive it.
    engine::async::CancellationSource _lifetime;
};

}  // namespace quendle::core_game::states
