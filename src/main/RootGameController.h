#pragma once

#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "common/ads_facade/IAdsServiceFacade.h"
#include "common/asset_provider/IAssetProvider.h"
#include "core_game/user/IUserDataProvider.h"
#include "engine/app/IApplicationPlatform.h"
#include "engine/async/CancellationSource.h"
#include "engine/async/Task.h"
#include "engine/container/IDisposable.h"
#include "engine/container/IFactory.h"
#include "engine/container/IInitializable.h"
#include "engine/events/EventSubscription.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "loading_screen/LoadingStateMachineHook.h"
#include "logger/ILogger.h"
#include "main/root_state/CoreStatePayload.h"
#include "main/root_state/IChangeRootStateNotifier.h"
#include "main/root_state/RootStateMachineTrigger.h"
#include "main/root_state/WinStatePayload.h"
#include "main/ui/MainCanvas.h"
#include "modules/analytics/LoginAnalytics.h"
#include "modules/user_service/IUserService.h"
#include "preloader/Preloader.h"
#include "runtime_state_machine/implementations/LoggerStateMachineHook.h"
#include "runtime_state_machine/implementations/StateMachine.h"
#include "utils/instance_container/IInstanceContainer.h"

namespace quendle::main {

/// Owns the root flow. `Initialize` (called once by the container after composition) makes the
/// loading hook and starts, without awaiting, the start-up: subscribe to the root notifier,
/// build the root transition table and attach the logging hook, load "MainCanvas" into the
/// scene and fill the main canvas slot, place the loading cover, then start the machine in
/// `InitializationState` (only the logging hook is attached then; the preloader covers the
/// screen). From then on every request of the notifier becomes a trigger:
///
/// | request                        | trigger                                                  |
/// |--------------------------------|----------------------------------------------------------|
/// | initialization completed       | login event, then `Game` with the stored next level      |
/// | main menu, core game           | loading hook attached (once, after the logging hook); fire;
/// preloader hidden after the first | | win game, user deletion        | fire |
///
/// Fires are not awaited; a rejected trigger or a failing state goes to the unobserved-failure
/// report and the machine stays where the failure left it. While the preloader is still up (the
/// start-up has not reached its first screen) a failure of the start-up, of the initialization
/// state or of that first transition is also shown on the preloader, whose retry runs the
/// start-up again from the beginning (see ApplicationEntryPoint).
///
/// Every transition, entry and load it starts runs on the controller's lifetime token.
/// `Dispose` unsubscribes, cancels that token (work still running for the scene, such as a
/// transition the application quits in, ends there and then with OperationCanceledException,
/// while the scheduler still stands), then disposes last pushed first: the main canvas object, the
/// canvas slot entry, the loading hook, the machine (and its current state), the asset provider.
/// Main thread only.
class RootGameController final : public engine::container::IInitializable,
                                 public engine::container::IDisposable {
public:
    using RootStateMachine =
        runtime_state_machine::implementations::StateMachine<root_state::RootStateMachineTrigger>;

    static constexpr std::string_view MainCanvasAssetKey = "MainCanvas";
    /// What the preloader says when the start-up fails.
    static constexpr std::string_view StartupFailedMessage =
        "The game could not start.\nCheck your connection and try again.";

    RootGameController(
        std::shared_ptr<RootStateMachine> stateMachine,
        std::shared_ptr<utils::instance_container::IInstanceContainer<preloader::Preloader>>
            preloaderInstanceContainer,
        std::shared_ptr<root_state::IChangeRootStateNotifier> changeRootStateNotifier,
        std::shared_ptr<utils::instance_container::IInstanceContainer<ui::MainCanvas>>
            mainCanvasInstanceContainer,
        std::shared_ptr<utils::instance_container::IInstanceContainer<engine::scene::Camera>>
            mainCameraInstanceContainer,
        std::shared_ptr<common::asset_provider::IAssetProvider> assetProvider,
        std::shared_ptr<engine::container::IFactory<loading_screen::LoadingStateMachineHook>>
            loadingHookFactory,
        std::shared_ptr<engine::container::IFactory<
            runtime_state_machine::implementations::LoggerStateMachineHook>>
            loggerStateMachineHookFactory,
        std::shared_ptr<core_game::user::IUserDataProvider> userDataProvider,
        std::shared_ptr<common::ads_facade::IAdsServiceFacade> adsService,
        std::shared_ptr<modules::user_service::IUserService> userService,
        std::shared_ptr<modules::analytics::LoginAnalytics> loginAnalytics,
        std::shared_ptr<engine::app::IApplicationPlatform> platform,
        std::shared_ptr<engine::scene::Scene> scene, std::shared_ptr<logger::ILogger> logger);

    void Initialize() override;
    void Dispose() override;

private:
    engine::async::Task<void> InitializeAsync();
    engine::async::Task<void> InitializeMainCanvas();
    void InitializeStateMachine();

    void OnInitializationCompleted();
    void GoToMainMenu();
    void GoToCoreGame(const root_state::CoreStatePayload& payload);
    void GoToWinGame(const root_state::WinStatePayload& payload);
    void GoToUserDeletion();
    void OnStartupFailed(std::exception_ptr failure);

    engine::async::Task<void> FireToState(root_state::RootStateMachineTrigger trigger);
    template <class TPayload>
    engine::async::Task<void> FireToState(root_state::RootStateMachineTrigger trigger,
                                          TPayload payload);
    void HidePreloader();

    void AttachLoggerHook();
    void AttachLoaderHook();
    void SendAppLoginEvent();

    std::shared_ptr<RootStateMachine> _stateMachine;
    std::shared_ptr<utils::instance_container::IInstanceContainer<preloader::Preloader>>
        _preloaderInstanceContainer;
    std::shared_ptr<root_state::IChangeRootStateNotifier> _changeRootStateNotifier;
    std::shared_ptr<utils::instance_container::IInstanceContainer<ui::MainCanvas>>
        _mainCanvasInstanceContainer;
    std::shared_ptr<utils::instance_container::IInstanceContainer<engine::scene::Camera>>
        _mainCameraInstanceContainer;
    std::shared_ptr<common::asset_provider::IAssetProvider> _assetProvider;
    std::shared_ptr<engine::container::IFactory<loading_screen::LoadingStateMachineHook>>
        _loadingHookFactory;
    std::shared_ptr<
        engine::container::IFactory<runtime_state_machine::implementations::LoggerStateMachineHook>>
        _loggerStateMachineHookFactory;
    std::shared_ptr<core_game::user::IUserDataProvider> _userDataProvider;
    std::shared_ptr<common::ads_facade::IAdsServiceFacade> _adsService;
    std::shared_ptr<modules::user_service::IUserService> _userService;
    std::shared_ptr<modules::analytics::LoginAnalytics> _loginAnalytics;
    std::shared_ptr<engine::app::IApplicationPlatform> _platform;
    std::shared_ptr<engine::scene::Scene> _scene;
    std::shared_ptr<logger::ILogger> _logger;
    std::vector<std::shared_ptr<engine::container::IDisposable>> _disposables;
    std::shared_ptr<loading_screen::LoadingStateMachineHook> _loadingStateMachineHookInstance;

    struct Subscriptions {
        engine::events::EventSubscription mainMenu;
        engine::events::EventSubscription coreGame;
        engine::events::EventSubscription winGame;
        engine::events::EventSubscription initializationCompleted;
        engine::events::EventSubscription userDeletion;
        engine::events::EventSubscription startupFailed;
    };
    Subscriptions _subscriptions;
    engine::async::CancellationSource _lifetime;
    // Pending work of this controller checks it, so nothing resumes into a disposed controller.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace quendle::main
