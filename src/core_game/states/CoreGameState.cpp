/*
 * Runs one level from loading to the request for the next root state. OnEnter fills `_levels` and
 * `_levelNumber`, either from the catalogue or with a single endless level, and only then builds
 * the screen, which reads both. From there on the screen's events drive the handlers, which update
 * progress, statistics and analytics. `_endlessIndex` above 0 marks the endless mode and decides
 * which progress a win or a hint touches. Dispose ends the waits still running under `_lifetime`,
 * then the subscriptions, then the screen and the assets.
 */
#include "core_game/states/CoreGameState.h"

#include <SDL_keycode.h>

#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core_game/endless/EndlessTexts.h"
#include "core_game/levels/LevelCatalogue.h"
#include "core_game/levels/LevelParser.h"
#include "core_game/screen/LoadLegalLinks.h"
#include "engine/assets/TextAsset.h"
#include "engine/async/Delay.h"
#include "engine/async/Forget.h"
#include "engine/async/Scheduler.h"
#include "engine/async/WaitUntil.h"
#include "engine/layout/LayoutAssetTraits.h"
#include "engine/layout/ScreenLayout.h"
#include "utils/instance_container/SceneObjectDisposable.h"

namespace quendle::core_game::states {

using engine::async::CancellationToken;
using engine::async::Task;

namespace {

// A free coroutine with its own copies: the state may be disposed during the wait, which then
// ends with a cancellation and no request.
Task<void> ProcessToWinScreen(std::shared_ptr<main::root_state::IChangeRootStateNotifier> notifier,
                              main::root_state::WinStatePayload payload,
                              CancellationToken lifetime) {
    co_await engine::async::Delay(CoreGameState::DelayBeforeWinScreen, lifetime);
    notifier->RequestWinGame(payload);
}

}  // namespace

CoreGameState::CoreGameState(
    std::shared_ptr<common::asset_provider::IAssetProvider> assetProvider,
    std::shared_ptr<utils::instance_container::IInstanceContainer<main::ui::MainCanvas>>
        mainCanvasInstanceContainer,
    std::shared_ptr<main::root_state::IChangeRootStateNotifier> changeRootStateNotifier,
    std::shared_ptr<user::IUserDataProvider> userDataProvider,
    std::shared_ptr<common::advertising_identifier::IAdsIdentifierProvider> adsIdentifierProvider,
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
        applicationEvents)
    : _assetProvider(std::move(assetProvider)),
      _mainCanvasInstanceContainer(std::move(mainCanvasInstanceContainer)),
      _changeRootStateNotifier(std::move(changeRootStateNotifier)),
      _userDataProvider(std::move(userDataProvider)),
      _adsIdentifierProvider(std::move(adsIdentifierProvider)),
      _clock(std::move(clock)),
      _logger(std::move(logger)),
      _eventSystem(std::move(eventSystem)),
      _soundPlayer(std::move(soundPlayer)),
      _deviceInfo(std::move(deviceInfo)),
      _themes(std::move(themes)),
      _strings(std::move(strings)),
      _levelAnalytics(std::move(levelAnalytics)),
      _endlessLevels(std::move(endlessLevels)),
      _endlessProgress(std::move(endlessProgress)),
      _statistics(std::move(statistics)),
      _lineSums(std::move(lineSums)),
      _applicationEvents(std::move(applicationEvents)) {
    // The members are tested because the parameters have already been moved from. Later methods
    // use these dependencies without checking them again.
    if (!_assetProvider || !_mainCanvasInstanceContainer || !_changeRootStateNotifier ||
        !_userDataProvider || !_adsIdentifierProvider || !_clock || !_logger || !_eventSystem ||
        !_soundPlayer || !_deviceInfo || !_themes || !_strings || !_levelAnalytics ||
        !_endlessLevels || !_endlessProgress || !_statistics || !_lineSums || !_applicationEvents) {
        throw std::invalid_argument("CoreGameState: every dependency must be given");
    }
}

Task<void> CoreGameState::OnEnter(main::root_state::CoreStatePayload payload,
                                  CancellationToken cancellationToken) {
    // Pushed before the first wait, so Dispose releases the provider even when loading fails
    // halfway.
    _disposables.push_back(_assetProvider);
    _levelNumber = payload.LevelNumber();
    if (payload.Endless()) {
        co_await LoadEndlessLevel(cancellationToken);
    } else {
        co_await LoadGlobalData(cancellationToken);
        ChooseLevel();
    }
    co_await InitializeScreen(std::move(cancellationToken));
    // Wall-clock start for the seconds shown by the win state. It is separate from `_levelClock`,
    // which supplies the time for the statistics.
    _startTime = _clock->UtcNow();
    PrepareEndless();
    _levelClock =
        std::make_shared<statistics::LevelClock>(engine::async::Scheduler::Current().Clock());
    _applicationEvents->AddListener(_levelClock,
                                    utils::application_events::ListenerPriorityLevel::Normal);
    // Left running beside the entry, so OnEnter can finish while the keyboard is still blocked. It
    // takes the lifetime token, not the entry's, because it has to end with the state.
    engine::async::Forget(StartTimingWhenPlayable(_lifetime.Token()), "CoreGameState level time");
}

Task<void> CoreGameState::StartTimingWhenPlayable(CancellationToken cancellationToken) {
    // The condition reads this object each time it is tested, so the wait must not outlast the
    // state.
    co_await engine::async::WaitUntil([this] { return !_eventSystem->IsKeyboardBlocked(); },
                                      std::move(cancellationToken));
    _levelClock->Start();
}

Task<void> CoreGameState::LoadEndlessLevel(CancellationToken cancellationToken) {
    // Endless levels count from 1, which is why 0 can stand for a catalogue level everywhere else.
    _endlessIndex = _endlessProgress->NextLevel();
    // `_levels` will hold just the one generated level, so index 0 is what InitializeScreen must
    // use, whatever number the payload carried.
    _levelNumber = 0;
    const std::string title =
        co_await _strings->GetLocalizedString(EndlessTitleLocalizationKey, cancellationToken);
    _endlessTitle = endless::EndlessTexts::WithNumber(title, _endlessIndex);
    const std::string level =
        co_await _endlessLevels->Level(_endlessIndex, std::move(cancellationToken));
    _levels.assign(1, level);
}

void CoreGameState::PrepareEndless() {
    // While endless level 7 is played, level 8 is prepared. In a catalogue of 50 levels only
    // number 49 reaches the second branch; the earlier ones prepare nothing.
    if (_endlessIndex > 0) {
        _endlessLevels->Prepare(_endlessIndex + 1);
    } else if (_levelNumber + 1 == static_cast<int>(_levels.size())) {
        _endlessLevels->Prepare(_endlessProgress->NextLevel());
    }
}

Task<void> CoreGameState::LoadGlobalData(CancellationToken cancellationToken) {
    const auto catalogue = co_await _assetProvider->LoadAsset<engine::assets::TextAsset>(
        std::string(LevelsAssetKey), std::move(cancellationToken));
    // A null pointer here means the asset has another type, which is reported apart from a
    // catalogue whose text cannot be parsed.
    if (!catalogue) {
        throw std::logic_error("CoreGameState: \"Levels\" is held as another kind of asset");
    }
    auto read = levels::LevelCatalogue::Parse(catalogue->Text());
    if (!read) {
        throw std::runtime_error("the level catalogue \"Levels\" cannot be read: " +
                                 read.Error().Reason);
    }
    _levels = read.Value().Levels;
}

void CoreGameState::ChooseLevel() {
    const auto count = static_cast<int>(_levels.size());
    if (count == 0) {
        throw std::runtime_error("the level catalogue \"Levels\" holds no level");
    }
    // The stored number and the requested one are checked separately, since the payload may name
    // another level than the progress does. With 10 levels, a stored 12 is reset to 0 and saved,
    // while a requested 3 is still played.
    const int stored = _userDataProvider->NumberOfNextLevel();
    if (stored < 0 || stored >= count) {
        _logger->Warning(
            "The stored next level {0} is outside the catalogue of {1} levels; going on from level "
            "0",
            stored, count);
        _userDataProvider->SetNumberOfNextLevel(0);
        _userDataProvider->Save();
    }
    if (_levelNumber < 0 || _levelNumber >= count) {
        _logger->Warning("Level {0} is outside the catalogue of {1} levels; playing level 0",
                         _levelNumber, count);
        _levelNumber = 0;
    }
    // The number is within the catalogue by now, as the wrapping search requires.
    const int playable = FirstPlayableFrom(_levelNumber);
    if (playable < 0) {
        throw std::runtime_error(
            "the level catalogue \"Levels\" holds no level that can be played");
    }
    if (playable != _levelNumber) {
        // The progress must not point at a level that cannot be shown: a restart would end there.
        if (_userDataProvider->NumberOfNextLevel() == _levelNumber) {
            // The progress is read anew because the reset above may have changed it. If level 4 is
            // damaged and both numbers are 4, both become 5; if the progress stands at 7, it stays
            // there and only the level played changes.
            _userDataProvider->SetNumberOfNextLevel(playable);
            _userDataProvider->Save();
        }
        _levelNumber = playable;
    }
}

int CoreGameState::FirstPlayableFrom(int from) const {
    const auto count = static_cast<int>(_levels.size());
    // Visits each level at most once: from 3 in a catalogue of five the order is 3, 4, 0, 1, 2. An
    // empty catalogue skips the loop, so there is no division by zero, and gives -1.
    for (int step = 0; step < count; ++step) {
        const int index = (from + step) % count;
        // The parsed board is used only as a test; the screen is later given the level string
        // itself.
        const auto level =
            levels::LevelParser::ParseAsBoard(_levels[static_cast<std::size_t>(index)]);
        if (level) {
            return index;
        }
        _logger->Error("Level {0} of the catalogue cannot be played and is skipped: {1}", index,
                       level.Error().Reason);
    }
    return -1;
}

Task<void> CoreGameState::InitializeScreen(CancellationToken cancellationToken) {
    // Links and texts are fetched before the screen exists, so a cancellation during these waits
    // leaves no half-built screen behind.
    const screen::LegalLinks links = co_await screen::LoadLegalLinks(
        _assetProvider, _logger, "the settings popup", cancellationToken);
    settings::theme::ThemeTexts themeTexts =
        co_await settings::theme::ThemeTexts::Load(*_strings, cancellationToken);
    screen::HintTexts hintTexts = co_await screen::HintTexts::Load(*_strings, cancellationToken);
    std::string lineSumsCaption =
        co_await _strings->GetLocalizedString("LineSumsSetting", cancellationToken);
    const auto layout = co_await _assetProvider->LoadAsset<engine::layout::ScreenLayout>(
        std::string(CoreGameScreenAssetKey), std::move(cancellationToken));
    if (!layout) {
        throw std::logic_error("CoreGameState: \"CoreGameScreen\" is not a screen layout");
    }
    // Nothing below waits any more: the screen is placed, connected and given its level in one go.
    main::ui::MainCanvas* canvas = _mainCanvasInstanceContainer->Instance();
    if (canvas == nullptr) {
        throw std::logic_error("CoreGameState: the main canvas is not attached");
    }
    engine::scene::Node& instance = layout->Instantiate(canvas->Container());
    // Registered right after the instance is made, so Dispose also removes it when a later step
    // throws.
    _disposables.push_back(
        std::make_shared<utils::instance_container::SceneObjectDisposable>(instance));
    auto* gameScreen = instance.GetComponent<screen::CoreGameScreen>();
    if (gameScreen == nullptr) {
        throw std::logic_error("CoreGameState: \"CoreGameScreen\" has no CoreGameScreen");
    }
    _coreGameScreen = engine::scene::Ref<screen::CoreGameScreen>(gameScreen);
    // The handlers are connected before Init, so an event raised while the level is being set up
    // already finds them. Each one captures this state, which is why Dispose has to drop the
    // subscriptions.
    _screenSubscriptions.push_back(
        gameScreen->InfoButtonClick.SubscribeScoped([this] { OnInfoButtonClick(); }));
    _screenSubscriptions.push_back(gameScreen->WinLevel.SubscribeScoped([this] { OnWinLevel(); }));
    _screenSubscriptions.push_back(
        gameScreen->TryShowTutorialEvent.SubscribeScoped([this] { OnTryShowTutorial(); }));
    _screenSubscriptions.push_back(
        gameScreen->OnShowSettings.SubscribeScoped([this] { OnShowSettings(); }));
    _screenSubscriptions.push_back(
        gameScreen->OnRequestDeleteData.SubscribeScoped([this] { OnRequestDeleteData(); }));
    _screenSubscriptions.push_back(
        gameScreen->HintUsed.SubscribeScoped([this](hints::HintStep step) { OnHintUsed(step); }));
    _screenSubscriptions.push_back(
        gameScreen->CheckFailed.SubscribeScoped([this] { _statistics->RecordFailedCheck(); }));
    gameScreen->SetHintTexts(std::move(hintTexts));
    gameScreen->SetScreenLayout(layout);
    gameScreen->SetSoundPlayer(_soundPlayer);
    // The popup and its theme row are optional parts of the layout. The link callback holds its
    // own pointer to the device and so does not depend on this state.
    if (gameScreen->settingsPopup) {
        gameScreen->settingsPopup->SetLinks(
            links, [device = _deviceInfo](std::string_view url) { return device->OpenUrl(url); });
        if (gameScreen->settingsPopup->themeItem) {
            gameScreen->settingsPopup->themeItem->Connect(_themes, std::move(themeTexts));
        }
    }
    gameScreen->Init(_levels[static_cast<std::size_t>(_levelNumber)], _levelNumber);
    // Init was given number 0 for an endless level, so the title with the endless index is set
    // after it.
    if (_endlessIndex > 0 && gameScreen->titleText) {
        gameScreen->titleText->SetText(_endlessTitle);
    }
    ConnectLineSums(*gameScreen, std::move(lineSumsCaption));
    // Digits, Backspace/Delete, Enter, the arrows, Escape, H and Ctrl+Z/Y go to the level screen.
    _eventSystem->SetFocus(gameScreen);
}

void CoreGameState::ConnectLineSums(screen::CoreGameScreen& gameScreen, std::string caption) {
    if (gameScreen.settingsPopup && gameScreen.settingsPopup->lineSumsItem) {
        gameScreen.settingsPopup->lineSumsItem->Connect(_lineSums, caption);
    }
    // Applies the current setting at once; the subscription below follows later changes.
    gameScreen.ShowLineSums(_lineSums->AreLineSumsOn());
    _screenSubscriptions.push_back(_lineSums->Changed().SubscribeScoped([this](bool on) {
        if (_coreGameScreen) {
            _coreGameScreen->ShowLineSums(on);
        }
    }));
    // Keys the level screen leaves alone reach the global listeners.
    _screenSubscriptions.push_back(
        _eventSystem->OnKeyDown.SubscribeScoped([this](const engine::ui::KeyEvent& key) {
            // Auto-repeat is ignored, otherwise holding L would keep switching the gauges on and
            // off.
            if (key.key == SDLK_l && !key.repeat) {
                // Only the setting is changed here. The board follows through the `Changed`
                // subscription, the same way as for a change made elsewhere.
                _lineSums->SetLineSumsOn(!_lineSums->AreLineSumsOn());
            }
        }));
}

Task<void> CoreGameState::OnExit(CancellationToken) {
    // Leaving needs no work of its own, as the whole teardown is in Dispose.
    return Task<void>::CompletedTask();
}

void CoreGameState::Dispose() {
    // Cancelled first, so that neither the timing wait nor the delay before the win screen goes on
    // while the rest is taken down.
    _lifetime.Cancel();
    _screenSubscriptions.clear();
    // The clock is missing when the entry failed before creating it.
    if (_levelClock) {
        _applicationEvents->RemoveListener(_levelClock);
    }
    // Going backwards removes the screen before the provider that loaded its assets.
    for (auto it = _disposables.rbegin(); it != _disposables.rend(); ++it) {
        (*it)->Dispose();
    }
}

void CoreGameState::OnInfoButtonClick() {
    // An explicit request shows the tutorial every time and leaves the flags for the automatic one
    // alone.
    _coreGameScreen->ShowTutorial();
}

void CoreGameState::OnTryShowTutorial() {
    user::IUserDataProvider& progress = *_userDataProvider;
    // Each of the sizes 3, 4 and 5 has its own flag. The first 4x4 level sets its flag and shows
    // the tutorial, the next one returns here at once; other sizes never show it by themselves.
    switch (_coreGameScreen->CurrentSize()) {
        case 3:
            if (progress.ShowedTutorial3x3()) {
                return;
            }
            progress.SetShowedTutorial3x3();
            break;
        case 4:
            if (progress.ShowedTutorial4x4()) {
                return;
            }
            progress.SetShowedTutorial4x4();
            break;
        case 5:
            if (progress.ShowedTutorial5x5()) {
                return;
            }
            progress.SetShowedTutorial5x5();
            break;
        default:
            return;
    }
    _coreGameScreen->ShowTutorial();
    // Reached only when a flag was newly set, so a level whose tutorial was already seen writes
    // nothing.
    progress.Save();
}

void CoreGameState::OnShowSettings() {
    _coreGameScreen->ShowSettings(_adsIdentifierProvider->IsEnabled());
}

void CoreGameState::OnRequestDeleteData() {
    _userDataProvider->Clear();
    _userDataProvider->Save();
    // Level 1 is the starting point of the endless mode, so nothing is written when it is already
    // there.
    if (_endlessProgress->NextLevel() != 1) {
        _endlessProgress->SetNextLevel(1);
        _endlessProgress->Save();
    }
    _statistics->Clear();
    // Requested last, because the number must be read after Clear; otherwise the new level would
    // come from the deleted progress.
    _changeRootStateNotifier->RequestCoreGame(
        main::root_state::CoreStatePayload(_userDataProvider->NumberOfNextLevel()));
}

void CoreGameState::OnHintUsed(hints::HintStep step) {
    // An endless level is not one of the catalogue's: its hints are sent, not counted for a
    // catalogue level in the progress.
    if (_endlessIndex > 0) {
        _levelAnalytics->SendHintUsedEvent(_endlessIndex, static_cast<int>(step));
        return;
    }
    _userDataProvider->AddHintUsed(_levelNumber);
    // Saved at each hint, not at the win, so the count remains if the level is abandoned.
    _userDataProvider->Save();
    _levelAnalytics->SendHintUsedEvent(_levelNumber, static_cast<int>(step));
}

void CoreGameState::OnWinLevel() {
    // The cast drops the fraction: 59.9 seconds become 59.
    const auto secondsInLevel = static_cast<std::int32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(_clock->UtcNow() - _startTime).count());
    // A win before the clock was started is recorded with 0 seconds.
    _statistics->RecordWin(_coreGameScreen->CurrentSize(),
                           _levelClock && _levelClock->Started() ? _levelClock->Seconds() : 0.0);
    // The chosen win function runs while the arguments are evaluated, before the delay begins. The
    // progress is therefore already saved if the state is disposed during the wait; only the
    // request for the win screen is lost.
    engine::async::Forget(ProcessToWinScreen(_changeRootStateNotifier,
                                             _endlessIndex > 0 ? WinEndlessLevel(secondsInLevel)
                                                               : WinCatalogueLevel(secondsInLevel),
                                             _lifetime.Token()),
                          "CoreGameState way to the win screen");
}

main::root_state::WinStatePayload CoreGameState::WinCatalogueLevel(std::int32_t secondsInLevel) {
    // Counts on from the stored number, not from the level played. With ten levels, a stored 8
    // gives 9, and 9 wraps to 0.
    const int next = _userDataProvider->NumberOfNextLevel();
    const int following = next + 1 < static_cast<int>(_levels.size()) ? next + 1 : 0;
    // Only a level that can be shown is stored as the next one (this one can, at the least).
    const int playable = FirstPlayableFrom(following);
    _userDataProvider->SetNumberOfNextLevel(playable >= 0 ? playable : following);
    _userDataProvider->Save();
    // The payload describes the level just won, unaffected by the new number stored above.
    main::root_state::WinStatePayload payload(_levelNumber, secondsInLevel,
                                              _levels[static_cast<std::size_t>(_levelNumber)]);
    // Judged by the position of the level played: number 9 of ten is the last.
    payload.LastOfCatalogue(_levelNumber + 1 == static_cast<int>(_levels.size()));
    return payload;
}

main::root_state::WinStatePayload CoreGameState::WinEndlessLevel(std::int32_t secondsInLevel) {
    // Winning endless level 7 stores 8, the same level PrepareEndless asked for when this one
    // began.
    _endlessProgress->SetNextLevel(_endlessIndex + 1);
    _endlessProgress->Save();
    // The front is the only entry in endless mode, the level string just played.
    return main::root_state::WinStatePayload::Endless(_endlessIndex, secondsInLevel,
                                                      _levels.front());
}

}  // namespace quendle::core_game::states
