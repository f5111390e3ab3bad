/*
 * Carries the player from a won level to whatever comes next. Entering reports the level,
 * instantiates the screen under the main canvas, wires its buttons and lastly fills in the endless
 * texts, which need the screen and wait for localised strings. The taps end in a request to the
 * notifier; the next-level path shows an interstitial first and may finish after Dispose, so it
 * holds its own copy of the alive flag. The next-level and endless subscriptions double as
 * one-shot guards: dropping them is what stops a second request.
 */
#include "core_game/states/WinGameState.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "core_game/endless/EndlessTexts.h"
#include "engine/async/Forget.h"
#include "engine/layout/LayoutAssetTraits.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/type_name/EnumName.h"
#include "main/root_state/CoreStatePayload.h"
#include "modules/analytics/AnalyticsLevelType.h"
#include "utils/instance_container/SceneObjectDisposable.h"

namespace quendle::core_game::states {

using engine::async::CancellationToken;
using engine::async::Task;

WinGameState::WinGameState(
    std::shared_ptr<common::asset_provider::IAssetProvider> assetProvider,
    std::shared_ptr<utils::instance_container::IInstanceContainer<main::ui::MainCanvas>>
        mainCanvasInstanceProvider,
    std::shared_ptr<main::root_state::IChangeRootStateNotifier> changeRootStateNotifier,
    std::shared_ptr<user::IUserDataProvider> userDataProvider,
    std::shared_ptr<common::ads_facade::IAdsServiceFacade> adsService,
    std::shared_ptr<common::config_service::IGeneralConfigHandler> generalConfigHandler,
    std::shared_ptr<modules::analytics::LevelAnalytics> levelAnalytics,
    std::shared_ptr<logger::ILogger> logger, std::shared_ptr<sound::ISoundPlayer> soundPlayer,
    std::shared_ptr<common::localization::ILocalizedStringDatabase> strings,
    std::shared_ptr<engine::ui::EventSystem> eventSystem)
    : _assetProvider(std::move(assetProvider)),
      _mainCanvasInstanceProvider(std::move(mainCanvasInstanceProvider)),
      _changeRootStateNotifier(std::move(changeRootStateNotifier)),
      _userDataProvider(std::move(userDataProvider)),
      _adsService(std::move(adsService)),
      _generalConfigHandler(std::move(generalConfigHandler)),
      _levelAnalytics(std::move(levelAnalytics)),
      _logger(std::move(logger)),
      _soundPlayer(std::move(soundPlayer)),
      _strings(std::move(strings)),
      _eventSystem(std::move(eventSystem)) {
    // Tests the members, because the parameters were emptied by the moves above. The methods below
    // dereference them without testing again.
    if (!_assetProvider || !_mainCanvasInstanceProvider || !_changeRootStateNotifier ||
        !_userDataProvider || !_adsService || !_generalConfigHandler || !_levelAnalytics ||
        !_logger || !_soundPlayer || !_strings || !_eventSystem) {
        throw std::invalid_argument("WinGameState: every dependency must be given");
    }
}

Task<void> WinGameState::OnEnter(main::root_state::WinStatePayload payload,
                                 CancellationToken cancellationToken) {
    // Pushed before the screen, so the reverse walk in Dispose releases the provider after the
    // screen built from its asset.
    _disposables.push_back(_assetProvider);
    // Kept for GoToNextLevel, which runs after the payload has been moved away.
    _endless = payload.Endless();
    if (_endless) {
        // The payload counts endless levels from 1 and the event from 0: index 5 is reported as 4,
        // while InitEndless captions the button with 6.
        _levelAnalytics->SendFinishLevelEvent(
            false, modules::analytics::AnalyticsLevelType::Endless, payload.EndlessIndex() - 1,
            std::to_string(payload.EndlessIndex() - 1), payload.SecondsInLevel());
    } else {
        _levelAnalytics->SendFinishLevelEvent(
            false, modules::analytics::AnalyticsLevelType::Standart, payload.LevelNumber(),
            std::to_string(payload.LevelNumber()), payload.SecondsInLevel());
    }
    co_await InitWinScreen(std::move(payload), std::move(cancellationToken));
}

Task<void> WinGameState::InitWinScreen(main::root_state::WinStatePayload payload,
                                       CancellationToken cancellationToken) {
    const std::string level = payload.Level();
    const auto layout = co_await _assetProvider->LoadAsset<engine::layout::ScreenLayout>(
        std::string(WinScreenAssetKey), cancellationToken);
    if (!layout) {
        throw std::logic_error("WinGameState: \"WinScreen\" is not a screen layout");
    }
    main::ui::MainCanvas* canvas = _mainCanvasInstanceProvider->Instance();
    if (canvas == nullptr) {
        throw std::logic_error("WinGameState: the main canvas is not attached");
    }
    engine::scene::Node& instance = layout->Instantiate(canvas->Container());
    // Owned by the state from here on, so a screen whose set-up fails goes with the state.
    _disposables.push_back(
        std::make_shared<utils::instance_container::SceneObjectDisposable>(instance));
    auto* winScreen = instance.GetComponent<screen::WinGameScreen>();
    if (winScreen == nullptr) {
        throw std::logic_error("WinGameState: \"WinScreen\" has no WinGameScreen");
    }
    // InitEndless looks the screen up again through this reference after its waits and leaves the
    // texts alone when it gives null.
    _winGameScreen = engine::scene::Ref<screen::WinGameScreen>(winScreen);
    winScreen->SetScreenLayout(layout);
    winScreen->SetSoundPlayer(_soundPlayer);
    winScreen->Init(_userDataProvider->NumberOfNextLevel(), level);
    // Subscribed before InitEndless waits for its strings, so the buttons already answer while
    // those texts load.
    _nextLevelClick =
        winScreen->NextLevelButtonClick.SubscribeScoped([this] { OnNextLevelButtonClick(); });
    _mainMenuClick =
        winScreen->MainMenuButtonClick.SubscribeScoped([this] { OnMainMenuButtonClick(); });
    co_await InitEndless(std::move(payload), std::move(cancellationToken));
}

Task<void> WinGameState::InitEndless(main::root_state::WinStatePayload payload,
                                     CancellationToken cancellationToken) {
    if (payload.Endless()) {
        const std::string next =
            co_await _strings->GetLocalizedString(EndlessNextLocalizationKey, cancellationToken);
        if (screen::WinGameScreen* winScreen = _winGameScreen.Get()) {
            winScreen->SetNextLevelCaption(
                endless::EndlessTexts::WithNumber(next, payload.EndlessIndex() + 1));
        }
        co_return;
    }
    // A standard level before the last one keeps the screen as Init left it and gets no offer.
    if (!payload.LastOfCatalogue()) {
        co_return;
    }
    const std::string offer =
        co_await _strings->GetLocalizedString(EndlessOfferLocalizationKey, cancellationToken);
    screen::WinGameScreen* winScreen = _winGameScreen.Get();
    if (winScreen == nullptr) {
        co_return;
    }
    winScreen->ShowEndlessOffer(offer);
    // The offer may not have appeared; then neither the button nor the key is wired, so E cannot
    // start a mode the player was not shown.
    if (!winScreen->EndlessOfferShown()) {
        co_return;
    }
    _endlessClick =
        winScreen->EndlessButtonClick.SubscribeScoped([this] { OnEndlessButtonClick(); });
    _endlessKey = _eventSystem->OnKeyDown.SubscribeScoped([this](const engine::ui::KeyEvent& key) {
        // A held key sends repeats, and only the initial press counts.
        if (key.key == SDLK_e && !key.repeat) {
            OnEndlessButtonClick();
        }
    });
}

// Serves both the button and the key E. Unlike the next-level tap, it makes its request at once,
// with no interstitial before it.
void WinGameState::OnEndlessButtonClick() {
    // One request per win screen, and none after the next level was asked for.
    _endlessClick = {};
    _endlessKey = {};
    _nextLevelClick = {};
    _changeRootStateNotifier->RequestCoreGame(
        main::root_state::CoreStatePayload::ContinueEndless());
}

Task<void> WinGameState::OnExit(CancellationToken) {
    return Task<void>::CompletedTask();
}

// The flag drops first, so a GoToNextLevel still waiting for its ad makes no request. The
// subscriptions end before the screen they listen to is released.
void WinGameState::Dispose() {
    *_alive = false;
    _nextLevelClick = {};
    _mainMenuClick = {};
    _endlessClick = {};
    _endlessKey = {};
    for (auto it = _disposables.rbegin(); it != _disposables.rend(); ++it) {
        (*it)->Dispose();
    }
}

void WinGameState::OnNextLevelButtonClick() {
    // One request per win screen, however often the button is tapped while the ad is coming.
    _nextLevelClick = {};
    // The endless offer also ends in RequestCoreGame, so using it while the ad shows would make a
    // second request.
    _endlessClick = {};
    _endlessKey = {};
    engine::async::Forget(GoToNextLevel(), "WinGameState: next level");
}

Task<void> WinGameState::GoToNextLevel() {
    // Copied into the coroutine frame, so the flag stays readable when the ad outlasts the state.
    // After the wait, this copy must be tested before any member is touched.
    const std::shared_ptr<bool> alive = _alive;
    try {
        co_await TryShowInterstitial(common::config_service::InterstitialPlacement::AfterWinScreen,
                                     std::string(InterstitialPlacementWinScreen));
    } catch (const std::exception& error) {
        if (*alive) {
            _logger->Error(error, "The interstitial after the win screen failed");
        }
    }
    if (!*alive) {
        co_return;
    }
    _changeRootStateNotifier->RequestCoreGame(
        _endless ? main::root_state::CoreStatePayload::ContinueEndless()
                 : main::root_state::CoreStatePayload(_userDataProvider->NumberOfNextLevel()));
}

void WinGameState::OnMainMenuButtonClick() {
    _changeRootStateNotifier->RequestMainMenu();
}

Task<void> WinGameState::TryShowInterstitial(
    common::config_service::InterstitialPlacement placement, std::string placementName) {
    // Read once before the wait, so the log lines, the rule and the ad payload all speak of the
    // same level.
    const int level = _userDataProvider->NumberOfNextLevel();
    _logger->Debug("Try show interstitial for placement {0} for level {1}",
                   engine::type_name::EnumName(placement), level);
    // Kept here: the state may be gone when the ad closes, the cooldown still starts.
    const std::shared_ptr<common::config_service::IGeneralConfigHandler> rules =
        _generalConfigHandler;
    // A refusal leaves the countdown as it was, and GoToNextLevel carries on without an ad.
    if (!rules->IsApplicableToShowInter(placement, level)) {
        co_return;
    }
    _logger->Debug("Start show interstitial for placement {0} for level {1}",
                   engine::type_name::EnumName(placement), level);
    co_await _adsService->ShowInterstitialAsync(
        modules::ads_service::AdsShowPayload(std::move(placementName), std::to_string(level)));
    // Reached only when the ad call returns normally: an exception skips it, so a failed ad starts
    // no cooldown.
    rules->UpdateInterCountdown();
}

}  // namespace quendle::core_game::states
