/*
 * Builds the main menu and turns the player's choices into requests for another root state.
 * OnEnter starts the settings area and the restart question, loads the menu screen, fills in its
 * texts and only then connects the buttons. The start, continue, endless and settings handlers
 * disconnect all buttons before they act, so a second click cannot start a second action; closing
 * the settings plainly connects them again. Whatever must be released is pushed on one list as it
 * is made, and Dispose works through that list backwards.
 */
#include "menu/MainMenuState.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/async/Forget.h"
#include "engine/async/WhenAll.h"
#include "engine/layout/LayoutAssetTraits.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/type_name/EnumName.h"
#include "main/root_state/CoreStatePayload.h"
#include "settings/SettingsPayload.h"
#include "settings/SettingsResult.h"
#include "utils/instance_container/SceneObjectDisposable.h"

namespace quendle::menu {

using engine::async::CancellationToken;
using engine::async::Task;

namespace {

// The localised continue text names the level to continue in place of "{0}".
std::string WithLevel(std::string text, int levelNumber) {
    // Only the first placeholder is replaced, and a text without one comes back unchanged. "Level
    // {0}" with 5 gives "Level 5".
    const std::string placeholder = "{0}";
    if (const auto at = text.find(placeholder); at != std::string::npos) {
        text.replace(at, placeholder.size(), std::to_string(levelNumber));
    }
    return text;
}

}  // namespace

MainMenuState::MainMenuState(
    std::shared_ptr<common::asset_provider::IAssetProvider> assetProvider,
    std::shared_ptr<utils::instance_container::IInstanceContainer<main::ui::MainCanvas>>
        mainCanvasInstanceContainer,
    std::shared_ptr<utils::instance_container::IInstanceContainer<MenuCanvas>>
        menuCanvasInstanceContainer,
    std::shared_ptr<main::root_state::IChangeRootStateNotifier> changeRootStateNotifier,
    std::shared_ptr<core_game::user::IUserDataProvider> userDataProvider,
    std::shared_ptr<engine::container::IFactory<settings::ISettingsController>>
        settingsControllerFactory,
    std::shared_ptr<engine::container::IFactory<common::generic_popup::IGenericPopupController>>
        genericPopupControllerFactory,
    std::shared_ptr<common::ads_facade::IAdsServiceFacade> adsServiceFacade,
    std::shared_ptr<common::config_service::IGeneralConfigHandler> generalConfigHandler,
    std::shared_ptr<common::localization::ILocalizedStringDatabase> localizedStrings,
    std::shared_ptr<logger::ILogger> logger, std::shared_ptr<engine::ui::EventSystem> eventSystem)
    : _assetProvider(std::move(assetProvider)),
      _mainCanvasInstanceContainer(std::move(mainCanvasInstanceContainer)),
      _menuCanvasInstanceContainer(std::move(menuCanvasInstanceContainer)),
      _changeRootStateNotifier(std::move(changeRootStateNotifier)),
      _userDataProvider(std::move(userDataProvider)),
      _settingsControllerFactory(std::move(settingsControllerFactory)),
      _genericPopupControllerFactory(std::move(genericPopupControllerFactory)),
      _adsServiceFacade(std::move(adsServiceFacade)),
      _generalConfigHandler(std::move(generalConfigHandler)),
      _localizedStrings(std::move(localizedStrings)),
      _logger(std::move(logger)),
      _eventSystem(std::move(eventSystem)) {
    // The members are tested because the parameters have already been moved from. The methods
    // below rely on this and use the dependencies without null checks.
    if (!_assetProvider || !_mainCanvasInstanceContainer || !_menuCanvasInstanceContainer ||
        !_changeRootStateNotifier || !_userDataProvider || !_settingsControllerFactory ||
        !_genericPopupControllerFactory || !_adsServiceFacade || !_generalConfigHandler ||
        !_localizedStrings || !_logger || !_eventSystem) {
        throw std::invalid_argument("MainMenuState: every dependency must be given");
    }
}

Task<void> MainMenuState::OnEnter(CancellationToken cancellationToken) {
    // Pushed first so that it is disposed last, after the menu screen whose layout was loaded
    // through it.
    _disposables.push_back(_assetProvider);
    // Both start at once: each makes and pushes its controller before its first wait.
    Task<void> settings = InitializeSettings(cancellationToken);
    Task<void> restartPopup = InitializeRestartPopup(cancellationToken);
    co_await InitializeMenu(cancellationToken);
    co_await engine::async::WhenAll(std::move(settings), std::move(restartPopup));
}

Task<void> MainMenuState::InitializeSettings(CancellationToken cancellationToken) {
    _settingsController = _settingsControllerFactory->Create();
    // Pushed before Initialize, so a controller whose initialization fails or is cancelled is
    // still disposed with the state.
    _disposables.push_back(_settingsController);
    // The local copy lives in the coroutine and keeps the controller alive across the wait,
    // whatever happens to the member.
    const auto controller = _settingsController;
    co_await controller->Initialize(settings::SettingsPayload(true), std::move(cancellationToken));
}

Task<void> MainMenuState::InitializeRestartPopup(CancellationToken cancellationToken) {
    _restartPopupController = _genericPopupControllerFactory->Create();
    _disposables.push_back(_restartPopupController);
    // As in InitializeSettings, the copy keeps the popup alive across the waits for its screen and
    // its text.
    const auto popup = _restartPopupController;
    co_await popup->Initialize(RestartPopupAssetKey, cancellationToken);
    popup->SetDescription(co_await _localizedStrings->GetLocalizedString(
        RestartDescLocalizationKey, std::move(cancellationToken)));
    const auto onApply = [this] { OnRestartApplyClick(); };
    // Connected only after the last wait, when the popup has its description. The handlers capture
    // this, so both subscriptions are held as members and reset in OnExit and Dispose.
    _restartApplySubscription = popup->YesButtonClick().SubscribeScoped(onApply);
    _restartClosedSubscription =
        popup->Closed().SubscribeScoped([this] { _restartQuestionOpen = false; });
}

Task<void> MainMenuState::InitializeMenu(CancellationToken cancellationToken) {
    const auto layout = co_await _assetProvider->LoadAsset<engine::layout::ScreenLayout>(
        MenuAssetKey, cancellationToken);
    if (!layout) {
        throw std::logic_error("MainMenuState: \"MainMenu\" is not a screen layout");
    }
    // Looked up after the load and not before it, so no raw canvas pointer is held across a wait.
    main::ui::MainCanvas* canvas = _mainCanvasInstanceContainer->Instance();
    if (canvas == nullptr) {
        throw std::logic_error("MainMenuState: the main canvas is not attached");
    }
    engine::scene::Node& instance = layout->Instantiate(canvas->Container());
    auto* menu = instance.GetComponent<MenuCanvas>();
    if (menu == nullptr) {
        // Owned by the state before the failure, so it goes with the state.
        _disposables.push_back(
            std::make_shared<utils::instance_container::SceneObjectDisposable>(instance));
        throw std::logic_error("MainMenuState: \"MainMenu\" has no MenuCanvas");
    }
    // Kept as a Ref because later code asks it whether the menu is still there before using it.
    _menuCanvas = engine::scene::Ref<MenuCanvas>(menu);
    // The container entry is pushed before the scene object, so on disposal the screen goes first
    // and its entry second.
    _disposables.push_back(_menuCanvasInstanceContainer->Attach(*menu));
    _disposables.push_back(
        std::make_shared<utils::instance_container::SceneObjectDisposable>(instance));
    co_await ShowPlayerButtons(std::move(cancellationToken));
    // Comes after the texts, so a click made while they are still loading has no handler here and
    // starts nothing.
    SubscribeOnButtons();
}

Task<void> MainMenuState::ShowPlayerButtons(CancellationToken cancellationToken) {
    // Read once, before the waits, so that the group shown and the number in the continue text
    // agree. The number counts from zero: 0 shows the Start group, while 4 shows the Continue
    // group with "5" in its text.
    const int nextLevel = _userDataProvider->NumberOfNextLevel();
    // Shown before the texts arrive, so the screen never has both groups at once.
    MenuCanvas& shown = *_menuCanvas;
    if (nextLevel == 0) {
        shown.ShowStartContainer();
    } else {
        shown.ShowContinueContainer();
    }
    const std::string start = co_await _localizedStrings->GetLocalizedString(
        StartLevelLocalizationKey, cancellationToken);
    const std::string resume = co_await _localizedStrings->GetLocalizedString(
        ContinueLevelLocalizationKey, cancellationToken);
    const std::string endless = co_await _localizedStrings->GetLocalizedString(
        EndlessModeLocalizationKey, std::move(cancellationToken));
    // The screen may have gone during the three waits, so the Ref is asked again instead of using
    // the reference taken above.
    if (MenuCanvas* menu = _menuCanvas.Get()) {
        menu->SetStartButtonText(start);
        menu->SetContinueButtonText(WithLevel(resume, nextLevel + 1));
        menu->SetEndlessButtonText(endless);
    }
}

void MainMenuState::SubscribeOnButtons() {
    // Clearing first makes a repeated call harmless: each button keeps one handler, and one click
    // makes one request.
    UnsubscribeFromButtons();
    MenuCanvas* menu = _menuCanvas.Get();
    if (menu == nullptr) {
        return;
    }
    _buttonSubscriptions.push_back(
        menu->StartClick.SubscribeScoped([this] { OnStartClickHandler(); }));
    _buttonSubscriptions.push_back(
        menu->ContinueClick.SubscribeScoped([this] { OnContinueClick(); }));
    _buttonSubscriptions.push_back(
        menu->SettingsClick.SubscribeScoped([this] { OnSettingsButtonClick(); }));
    _buttonSubscriptions.push_back(
        menu->RestartClick.SubscribeScoped([this] { OnRestartButtonClick(); }));
    _buttonSubscriptions.push_back(
        menu->EndlessClick.SubscribeScoped([this] { OnEndlessClick(); }));
    // The key's subscription sits in the same list as the buttons, so disconnecting them silences
    // the key too. Repeats sent while the key is held down are ignored.
    _buttonSubscriptions.push_back(
        _eventSystem->OnKeyDown.SubscribeScoped([this](const engine::ui::KeyEvent& key) {
            // Not while the restart question is up: it takes the player's answer first.
            if (key.key == SDLK_e && !key.repeat && !_restartQuestionOpen) {
                OnEndlessClick();
            }
        }));
}

// Shows no interstitial, unlike Start and Continue; the request is raised directly within the
// click or key press.
void MainMenuState::OnEndlessClick() {
    UnsubscribeFromButtons();
    _changeRootStateNotifier->RequestCoreGame(
        main::root_state::CoreStatePayload::ContinueEndless());
}

void MainMenuState::UnsubscribeFromButtons() {
    _buttonSubscriptions.clear();
}

void MainMenuState::OnStartClickHandler() {
    // Must come before the routine starts: it may wait on an ad, and a second click in that time
    // would ask for the level twice.
    UnsubscribeFromButtons();
    engine::async::Forget(StartPlaying(common::config_service::InterstitialPlacement::OnStart),
                          "MainMenuState: start");
}

void MainMenuState::OnContinueClick() {
    UnsubscribeFromButtons();
    engine::async::Forget(StartPlaying(common::config_service::InterstitialPlacement::OnContinue),
                          "MainMenuState: continue");
}

Task<void> MainMenuState::StartPlaying(common::config_service::InterstitialPlacement placement) {
    // A copy of the shared flag, so it can still be read after the wait even if the state itself
    // has been destroyed by then. Members may be touched only after this flag has been checked.
    const std::shared_ptr<bool> alive = _alive;
    try {
        co_await TryShowInterstitial(placement, OnMainPlacementInter,
                                     _userDataProvider->NumberOfNextLevel());
    } catch (const std::exception& error) {
        // The logger is a member, so a failure that arrives after disposal is dropped without a
        // log entry.
        if (*alive) {
            _logger->Error(error, "The interstitial of the main menu failed");
        }
    }
    if (!*alive) {
        co_return;
    }
    // The next level is read again here rather than kept from before the ad, so the request uses
    // the number stored at this moment.
    _changeRootStateNotifier->RequestCoreGame(
        main::root_state::CoreStatePayload(_userDataProvider->NumberOfNextLevel()));
}

void MainMenuState::OnSettingsButtonClick() {
    UnsubscribeFromButtons();
    engine::async::Forget(OpenSettings(), "MainMenuState: settings");
}

Task<void> MainMenuState::OpenSettings() {
    // The settings stay open until the player leaves them; the token given here never cancels.
    const settings::SettingsResult result =
        co_await _settingsController->Open(CancellationToken::None());
    switch (result) {
        case settings::SettingsResult::Reload:
            _changeRootStateNotifier->RequestUserDeletion();
            break;
        case settings::SettingsResult::RepeatTutorial:
            _changeRootStateNotifier->RequestCoreGame(main::root_state::CoreStatePayload(0));
            break;
        // Any other result leaves the player in the menu, so the buttons that
        // OnSettingsButtonClick disconnected are connected again. The two cases above leave for
        // another root state and keep them disconnected.
        default:
            SubscribeOnButtons();
            break;
    }
}

void MainMenuState::OnRestartButtonClick() {
    // Set before the popup starts to show, so the endless key is blocked from the click on. The
    // popup's Closed event clears it. The buttons themselves stay connected.
    _restartQuestionOpen = true;
    engine::async::Forget(OpenRestartPopup(), "MainMenuState: restart question");
}

Task<void> MainMenuState::OpenRestartPopup() {
    co_await _restartPopupController->Show(CancellationToken::None());
}

void MainMenuState::OnRestartApplyClick() {
    // Saved before the request, because the request calls its subscribers at once, within this
    // call.
    _userDataProvider->Save();
    _changeRootStateNotifier->RequestCoreGame(
        main::root_state::CoreStatePayload(_userDataProvider->NumberOfNextLevel()));
}

// Only cuts the input. The screen, the controllers and the asset provider stay until Dispose.
// There is nothing to wait for, so the returned task is already complete.
Task<void> MainMenuState::OnExit(CancellationToken) {
    _restartApplySubscription.Reset();
    _restartClosedSubscription.Reset();
    UnsubscribeFromButtons();
    return Task<void>::CompletedTask();
}

void MainMenuState::Dispose() {
    *_alive = false;
    // Repeats the steps of OnExit, which covers a state that is disposed without having been
    // exited, and does nothing more if it was.
    _restartApplySubscription.Reset();
    _restartClosedSubscription.Reset();
    UnsubscribeFromButtons();
    while (!_disposables.empty()) {
        // Each entry is taken off the list before it is disposed, so a second call to Dispose
        // finds the list empty and releases nothing twice.
        std::shared_ptr<engine::container::IDisposable> last = std::move(_disposables.back());
        _disposables.pop_back();
        last->Dispose();
    }
}

Task<void> MainMenuState::TryShowInterstitial(
    common::config_service::InterstitialPlacement placement, std::string placementName,
    int levelNumber) {
    _logger->Debug("Try show interstitial for placement {0} for level {1}",
                   engine::type_name::EnumName(placement), levelNumber);
    // Kept here: the state may be gone when the ad closes, the cooldown still starts.
    const std::shared_ptr<common::config_service::IGeneralConfigHandler> rules =
        _generalConfigHandler;
    // When the rules refuse the ad, the routine ends here and leaves the cooldown as it was.
    if (!rules->IsApplicableToShowInter(placement, levelNumber)) {
        co_return;
    }
    _logger->Debug("Start show interstitial for placement {0} for level {1}",
                   engine::type_name::EnumName(placement), levelNumber);
    // From this wait on only the local rules are used and no member, which lets the routine finish
    // after the state has gone.
    co_await _adsServiceFacade->ShowInterstitialAsync(modules::ads_service::AdsShowPayload(
        std::move(placementName), std::to_string(levelNumber)));
    // Reached only when the ad call ends without an exception, so a failed ad does not start the
    // cooldown.
    rules->UpdateInterCountdown();
}

}  // namespace quendle::menu
