/*
 * Drives the application from start-up to shutdown by turning requests of the root notifier into
 * triggers of one state machine. Initialize launches a coroutine that subscribes, fills the
 * transition table, loads the main canvas and only then starts the machine. Requests for the menu
 * or the game pass through FireToState, which hides the preloader on success and reports a failure
 * on it; the win and deletion requests fire directly. Coroutines share two signals with Dispose:
 * `_lifetime` cancels their work, and `_alive` tells them whether members may still be touched
 * after a suspension.
 */
#include "main/RootGameController.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "bootstrap/InitializationState.h"
#include "core_game/states/CoreGameState.h"
#include "core_game/states/WinGameState.h"
#include "data_deletion/UserDataDeletionState.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Forget.h"
#include "engine/layout/LayoutAssetTraits.h"
#include "engine/layout/ScreenLayout.h"
#include "menu/MainMenuState.h"
#include "utils/instance_container/SceneObjectDisposable.h"

namespace quendle::main {

using engine::async::Task;

namespace {

// Holds the machine until `transition` has ended: a transition that is still suspended when the
// controller is disposed (the application quits during a fade) resumes into a live machine and
// unwinds there.
Task<void> KeepMachineAlive(std::shared_ptr<RootGameController::RootStateMachine> machine,
                            Task<void> transition) {
    // Both parameters live in the coroutine frame, so the machine is held across the suspension.
    // If the transition throws, the reset is skipped and the frame's destruction releases the
    // machine instead.
    co_await std::move(transition);
    machine.reset();
}

}  // namespace

using bootstrap::InitializationState;
using core_game::states::CoreGameState;
using core_game::states::WinGameState;
using data_deletion::UserDataDeletionState;
using engine::async::CancellationToken;
using menu::MainMenuState;
using root_state::CoreStatePayload;
using root_state::IChangeRootStateNotifier;
using root_state::RootStateMachineTrigger;
using root_state::WinStatePayload;

RootGameController::RootGameController(
    std::shared_ptr<RootStateMachine> stateMachine,
    std::shared_ptr<utils::instance_container::IInstanceContainer<preloader::Preloader>>
        preloaderInstanceContainer,
    std::shared_ptr<IChangeRootStateNotifier> changeRootStateNotifier,
    std::shared_ptr<utils::instance_container::IInstanceContainer<ui::MainCanvas>>
        mainCanvasInstanceContainer,
    std::shared_ptr<utils::instance_container::IInstanceContainer<engine::scene::Camera>>
        mainCameraInstanceContainer,
    std::shared_ptr<common::asset_provider::IAssetProvider> assetProvider,
    std::shared_ptr<engine::container::IFactory<loading_screen::LoadingStateMachineHook>>
        loadingHookFactory,
    std::shared_ptr<
        engine::container::IFactory<runtime_state_machine::implementations::LoggerStateMachineHook>>
        loggerStateMachineHookFactory,
    std::shared_ptr<core_game::user::IUserDataProvider> userDataProvider,
    std::shared_ptr<common::ads_facade::IAdsServiceFacade> adsService,
    std::shared_ptr<modules::user_service::IUserService> userService,
    std::shared_ptr<modules::analytics::LoginAnalytics> loginAnalytics,
    std::shared_ptr<engine::app::IApplicationPlatform> platform,
    std::shared_ptr<engine::scene::Scene> scene, std::shared_ptr<logger::ILogger> logger)
    : _stateMachine(std::move(stateMachine)),
      _preloaderInstanceContainer(std::move(preloaderInstanceContainer)),
      _changeRootStateNotifier(std::move(changeRootStateNotifier)),
      _mainCanvasInstanceContainer(std::move(mainCanvasInstanceContainer)),
      _mainCameraInstanceContainer(std::move(mainCameraInstanceContainer)),
      _assetProvider(std::move(assetProvider)),
      _loadingHookFactory(std::move(loadingHookFactory)),
      _loggerStateMachineHookFactory(std::move(loggerStateMachineHookFactory)),
      _userDataProvider(std::move(userDataProvider)),
      _adsService(std::move(adsService)),
      _userService(std::move(userService)),
      _loginAnalytics(std::move(loginAnalytics)),
      _platform(std::move(platform)),
      _scene(std::move(scene)),
      _logger(std::move(logger)) {
    // The members are tested, not the parameters, which have been moved from by now. After this
    // check the methods use the dependencies without testing them again.
    if (!_stateMachine || !_preloaderInstanceContainer || !_changeRootStateNotifier ||
        !_mainCanvasInstanceContainer || !_mainCameraInstanceContainer || !_assetProvider ||
        !_loadingHookFactory || !_loggerStateMachineHookFactory || !_userDataProvider ||
        !_adsService || !_userService || !_loginAnalytics || !_platform || !_scene || !_logger) {
        throw std::invalid_argument("RootGameController: every dependency must be given");
    }
}

void RootGameController::Initialize() {
    // Created before any subscription exists, because the menu and game handlers pass this hook to
    // the machine.
    _loadingStateMachineHookInstance = _loadingHookFactory->Create();
    // Push order is the reverse of disposal order: Dispose takes entries from the back, so the
    // asset provider, pushed first, outlasts the machine and the hook. Anything added here must
    // come after what it depends on.
    _disposables.push_back(_assetProvider);
    _disposables.push_back(_stateMachine);
    _disposables.push_back(_loadingStateMachineHookInstance);
    _platform->SetBackgroundLoadingPriority(engine::app::BackgroundLoadingPriority::Normal);
    engine::async::Forget(InitializeAsync(), "RootGameController start-up");
}

Task<void> RootGameController::InitializeAsync() {
    // A weak copy in the coroutine frame, readable even when the controller is gone. It is tested
    // after both awaits below and in the catch, before any member is used.
    const std::weak_ptr<bool> alive = _alive;
    try {
        IChangeRootStateNotifier& notifier = *_changeRootStateNotifier;
        // The handlers capture a bare `this`, so every subscription is stored for Dispose to
        // remove. They are in place before the machine starts, since the initialization state's
        // outcome arrives through this notifier.
        _subscriptions.mainMenu =
            notifier.RequestedMainMenu().Subscribe([this] { GoToMainMenu(); });
        _subscriptions.coreGame = notifier.RequestedCoreGame().Subscribe(
            [this](const CoreStatePayload& payload) { GoToCoreGame(payload); });
        _subscriptions.winGame = notifier.RequestedWinGame().Subscribe(
            [this](const WinStatePayload& payload) { GoToWinGame(payload); });
        _subscriptions.initializationCompleted =
            notifier.RequestedInitializationCompleted().Subscribe(
                [this] { OnInitializationCompleted(); });
        _subscriptions.userDeletion =
            notifier.RequestedUserDeletion().Subscribe([this] { GoToUserDeletion(); });
        _subscriptions.startupFailed = notifier.RequestedStartupFailed().Subscribe(
            [this](std::exception_ptr failure) { OnStartupFailed(std::move(failure)); });

        InitializeStateMachine();
        co_await InitializeMainCanvas();
        if (alive.expired()) {
            co_return;
        }
        co_await _loadingStateMachineHookInstance->Initialize(_lifetime.Token());
        if (alive.expired()) {
            co_return;
        }
    } catch (...) {
        if (!alive.expired()) {
            OnStartupFailed(std::current_exception());
        }
        // Rethrown after being shown, so that Forget still receives the failure; a swallowed one
        // would look like a finished start-up.
        throw;
    }
    // Outside the try block: an exception from this start goes to Forget alone. A start-up failure
    // during the initialization state reaches the preloader through the RequestedStartupFailed
    // subscription.
    engine::async::Forget(KeepMachineAlive(_stateMachine, _stateMachine->Start(_lifetime.Token())),
                          "Root state machine start");
}

void RootGameController::InitializeStateMachine() {
    using T = RootStateMachineTrigger;
    // clang-format off
    _stateMachine->SetInitialState<InitializationState>();
    // A trigger works only from a state that lists it. MainMenu and Game are listed for all five
    // states, WinScreen only for CoreGameState, and UserDeletion only for the menu and the game. A
    // state that lists itself can be entered anew: Game fired during CoreGameState, for instance,
    // leads to CoreGameState with the new payload.
    _stateMachine->Configure<InitializationState>()
        .AllowTransition<MainMenuState>(T::MainMenu)
        .AllowTransition<CoreGameState>(T::Game);
    _stateMachine->Configure<MainMenuState>()
        .AllowTransition<CoreGameState>(T::Game)
        .AllowTransition<MainMenuState>(T::MainMenu)
        .AllowTransition<UserDataDeletionState>(T::UserDeletion);
    _stateMachine->Configure<CoreGameState>()
        .AllowTransition<MainMenuState>(T::MainMenu)
        .AllowTransition<WinGameState>(T::WinScreen)
        .AllowTransition<CoreGameState>(T::Game)
        .AllowTransition<UserDataDeletionState>(T::UserDeletion);
    _stateMachine->Configure<WinGameState>()
        .AllowTransition<MainMenuState>(T::MainMenu)
        .AllowTransition<CoreGameState>(T::Game);
    _stateMachine->Configure<UserDataDeletionState>()
        .AllowTransition<MainMenuState>(T::MainMenu)
        .AllowTransition<CoreGameState>(T::Game);
    // clang-format on
    AttachLoggerHook();
}

Task<void> RootGameController::InitializeMainCanvas() {
    const auto layout = co_await _assetProvider->LoadAsset<engine::layout::ScreenLayout>(
        std::string(MainCanvasAssetKey), _lifetime.Token());
    if (!layout) {
        throw std::logic_error("RootGameController: \"MainCanvas\" is not a screen layout");
    }
    engine::scene::Scene* scene = _scene.get();
    engine::scene::Node& instance = layout->Instantiate(*scene);
    auto* canvas = instance.GetComponent<ui::MainCanvas>();
    if (canvas == nullptr) {
        // The instance is already in the scene and not yet in `_disposables`, so it would stay
        // there if it were not destroyed before the throw.
        scene->Destroy(instance);
        throw std::logic_error("RootGameController: \"MainCanvas\" has no MainCanvas");
    }
    // These two entries join the three pushed by Initialize. The scene object is pushed last and
    // therefore goes first on disposal, followed by its slot entry.
    _disposables.push_back(_mainCanvasInstanceContainer->Attach(*canvas));
    _disposables.push_back(
        std::make_shared<utils::instance_container::SceneObjectDisposable>(instance));
    // Hands over the camera the slot holds at this moment; one attached later is not passed on
    // from here.
    canvas->SetCameraCanvas(_mainCameraInstanceContainer->Instance());
}

void RootGameController::OnInitializationCompleted() {
    // Sent before the transition is fired, so the login is reported even if entering the game then
    // fails.
    SendAppLoginEvent();
    GoToCoreGame(CoreStatePayload(_userDataProvider->NumberOfNextLevel()));
}

void RootGameController::SendAppLoginEvent() {
    const auto account = _userService->DefaultAccount();
    // With no default account the event carries user id 0.
    const int userId = account ? account->userId : 0;
    _loginAnalytics->SendAppLoginEvent(0, userId, "en");
}

void RootGameController::GoToMainMenu() {
    AttachLoaderHook();
    engine::async::Forget(FireToState(RootStateMachineTrigger::MainMenu),
                          "RootGameController to the main menu");
}

void RootGameController::GoToCoreGame(const CoreStatePayload& payload) {
    AttachLoaderHook();
    engine::async::Forget(FireToState<CoreStatePayload>(RootStateMachineTrigger::Game, payload),
                          "RootGameController to the game");
}

// Unlike the menu and game requests, this neither attaches the loading hook nor hides the
// preloader, and a failure goes to Forget without reaching OnStartupFailed. A hook attached by an
// earlier request stays on the machine.
void RootGameController::GoToWinGame(const WinStatePayload& payload) {
    engine::async::Forget(KeepMachineAlive(_stateMachine, _stateMachine->Fire<WinStatePayload>(
                                                              RootStateMachineTrigger::WinScreen,
                                                              payload, _lifetime.Token())),
                          "RootGameController to the win screen");
}

void RootGameController::GoToUserDeletion() {
    engine::async::Forget(
        KeepMachineAlive(_stateMachine, _stateMachine->Fire(RootStateMachineTrigger::UserDeletion,
                                                            _lifetime.Token())),
        "RootGameController to the user data deletion");
}

Task<void> RootGameController::FireToState(RootStateMachineTrigger trigger) {
    const std::weak_ptr<bool> alive = _alive;
    // Keeps the machine alive until Fire has ended, even if the controller is destroyed while the
    // transition is suspended.
    const std::shared_ptr<RootStateMachine> machine = _stateMachine;
    try {
        co_await machine->Fire(trigger, _lifetime.Token());
    } catch (...) {
        // A failure leaves the preloader up, which OnStartupFailed needs to offer the retry; the
        // rethrow then passes the failure to Forget.
        if (!alive.expired()) {
            OnStartupFailed(std::current_exception());
        }
        throw;
    }
    if (!alive.expired()) {
        HidePreloader();
    }
}

// Takes the payload by value because the handlers only have a reference to the event's argument,
// which may be gone once the coroutine suspends. Otherwise it follows the same steps as the
// overload without a payload, and a change to one belongs in both.
template <class TPayload>
Task<void> RootGameController::FireToState(RootStateMachineTrigger trigger, TPayload payload) {
    const std::weak_ptr<bool> alive = _alive;
    const std::shared_ptr<RootStateMachine> machine = _stateMachine;
    try {
        co_await machine->Fire<TPayload>(trigger, std::move(payload), _lifetime.Token());
    } catch (...) {
        if (!alive.expired()) {
            OnStartupFailed(std::current_exception());
        }
        throw;
    }
    if (!alive.expired()) {
        HidePreloader();
    }
}

void RootGameController::HidePreloader() {
    if (preloader::Preloader* preloader = _preloaderInstanceContainer->Instance()) {
        // The preloader is used before its slot is disposed. Once the slot is empty, later
        // successful transitions find no instance and skip this block.
        preloader->HideLoader();
        _preloaderInstanceContainer->Dispose();
    }
}

// Reached from the start-up coroutine, from both FireToState overloads and from the notifier.
// `failure` must not be null, since it is rethrown below to read its text.
void RootGameController::OnStartupFailed(std::exception_ptr failure) {
    // After the first screen the preloader is gone: a later failure is not a start-up failure
    // and only goes to the report.
    preloader::Preloader* preloader = _preloaderInstanceContainer->Instance();
    if (preloader == nullptr) {
        return;
    }
    // Stays in place for an exception not derived from std::exception. A
    // std::runtime_error("timeout") would log "timeout" instead, while the player sees the fixed
    // message in either case.
    std::string reason = "unknown failure";
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const std::exception& error) {
        reason = error.what();
    } catch (...) {
    }
    _logger->Error("The start-up failed; the player is offered a retry: {0}", reason);
    preloader->ShowStartupFailure(std::string(StartupFailedMessage));
}

void RootGameController::AttachLoaderHook() {
    // Removing before adding leaves the hook attached once, however many requests come: after
    // three level starts there is still one. On the first call it is not attached yet, so
    // RemoveHook has to accept an unknown hook.
    _stateMachine->RemoveHook(_loadingStateMachineHookInstance);
    _stateMachine->AddHook(_loadingStateMachineHookInstance);
}

void RootGameController::AttachLoggerHook() {
    _stateMachine->AddHook(std::shared_ptr<runtime_state_machine::abstractions::IStateMachineHook>(
        _loggerStateMachineHookFactory->Create()));
}

void RootGameController::Dispose() {
    // Must come before the cancellation: a coroutine that Cancel resumes has to find `_alive`
    // expired, or it would report its own cancellation as a start-up failure. This is the only
    // strong reference, so the reset expires every weak copy at once.
    _alive.reset();
    IChangeRootStateNotifier& notifier = *_changeRootStateNotifier;
    notifier.RequestedMainMenu().Unsubscribe(_subscriptions.mainMenu);
    notifier.RequestedCoreGame().Unsubscribe(_subscriptions.coreGame);
    notifier.RequestedWinGame().Unsubscribe(_subscriptions.winGame);
    notifier.RequestedInitializationCompleted().Unsubscribe(_subscriptions.initializationCompleted);
    notifier.RequestedUserDeletion().Unsubscribe(_subscriptions.userDeletion);
    notifier.RequestedStartupFailed().Unsubscribe(_subscriptions.startupFailed);
    // Before anything is disposed: the work still running resumes, cancelled, into live objects.
    _lifetime.Cancel();
    while (!_disposables.empty()) {
        // The entry leaves the list before its Dispose runs, so a repeated or nested call cannot
        // dispose it twice. The local pointer keeps the object alive during the call.
        const std::shared_ptr<engine::container::IDisposable> last = std::move(_disposables.back());
        _disposables.pop_back();
        last->Dispose();
    }
}

}  // namespace quendle::main
