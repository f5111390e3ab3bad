#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/ads_facade/IAdsServiceFacade.h"
#include "common/asset_provider/IAssetProvider.h"
#include "common/config_service/IGeneralConfigHandler.h"
#include "common/config_service/InterstitialPlacement.h"
#include "common/generic_popup/IGenericPopupController.h"
#include "common/localization/ILocalizedStringDatabase.h"
#include "core_game/user/IUserDataProvider.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/container/IDisposable.h"
#include "engine/container/IFactory.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventSystem.h"
#include "logger/ILogger.h"
#include "main/root_state/IChangeRootStateNotifier.h"
#include "main/ui/MainCanvas.h"
#include "menu/MenuCanvas.h"
#include "runtime_state_machine/implementations/StateBase.h"
#include "settings/ISettingsController.h"
#include "utils/instance_container/IInstanceContainer.h"

namespace quendle::menu {

/// The root state of the main menu. Entering loads the menu screen "MainMenu" into the main
/// canvas's container while it prepares the settings area (with how to play) and the restart
/// question "RestartPopup"; the entry completes when all three are ready, and fails when one of
/// them fails.
///
/// The menu shows the Start group to a player whose next level is the first and the Continue
/// group otherwise, with the localised texts "StartLevel", "ContinueLevel" (its "{0}" is the
/// next level's number counted from 1) and, for the restart question, "AreYouSureRestartDesc".
///
/// Start and Continue disconnect the buttons, run the interstitial routine (`OnStart`,
/// `OnContinue`) and ask for the next level. Settings disconnects
/// them and opens the settings area: a deletion there asks for the user-data deletion, how to
/// play asks for level 0 (the progress is not changed), a plain close connects the buttons
/// again. Restart shows the question; its yes saves the progress and starts the stored next
/// level again. The endless button ("EndlessMode"), or the key E while the buttons are
/// connected and the restart question is not up, disconnects them and asks for the endless mode at
/// its stored level. Main thread only.
class MainMenuState final : public runtime_state_machine::implementations::StateBase<> {
public:
    static constexpr const char* MenuAssetKey = "MainMenu";
    static constexpr const char* RestartPopupAssetKey = "RestartPopup";
    static constexpr const char* StartLevelLocalizationKey = "StartLevel";
    static constexpr const char* ContinueLevelLocalizationKey = "ContinueLevel";
    static constexpr const char* RestartDescLocalizationKey = "AreYouSureRestartDesc";
    static constexpr const char* OnMainPlacementInter = "g_play";
    static constexpr const char* EndlessModeLocalizationKey = "EndlessMode";

    MainMenuState(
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
        std::shared_ptr<logger::ILogger> logger,
        std::shared_ptr<engine::ui::EventSystem> eventSystem);

    engine::async::Task<void> OnEnter(engine::async::CancellationToken cancellationToken) override;
    engine::async::Task<void> OnExit(engine::async::CancellationToken cancellationToken) override;
    /// Releases the menu screen, its container entry, the restart popup, the settings area and
    /// the asset provider, last pushed first.
    void Dispose() override;

    /// Shows an interstitial at `placement` for `levelNumber` when the game configuration allows
    /// it, then starts the cooldown. Start runs it with `OnStart` and Continue with `OnContinue`,
    /// each for the stored next level, before that level is asked for.
    engine::async::Task<void> TryShowInterstitial(
        common::config_service::InterstitialPlacement placement, std::string placementName,
        int levelNumber);

    [[nodiscard]] MenuCanvas* Menu() const { return _menuCanvas.Get(); }

private:
    engine::async::Task<void> InitializeSettings(
        engine::async::CancellationToken cancellationToken);
    engine::async::Task<void> InitializeRestartPopup(
        engine::async::CancellationToken cancellationToken);
    engine::async::Task<void> InitializeMenu(engine::async::CancellationToken cancellationToken);
    engine::async::Task<void> ShowPlayerButtons(engine::async::CancellationToken cancellationToken);
    engine::async::Task<void> OpenSettings();
    engine::async::Task<void> OpenRestartPopup();
    void SubscribeOnButtons();
    void UnsubscribeFromButtons();
    void OnStartClickHandler();
    void OnContinueClick();
    /// The interstitial routine at `placement`, then the stored next level is asked for. An
    /// interstitial that fails is logged and the game goes on; a state disposed while the ad
    /// shows asks for nothing.
    engine::async::Task<void> StartPlaying(common::config_service::InterstitialPlacement placement);
    void OnSettingsButtonClick();
    void OnRestartButtonClick();
    void OnRestartApplyClick();
    void OnEndlessClick();

    std::shared_ptr<common::asset_provider::IAssetProvider> _assetProvider;
    std::shared_ptr<utils::instance_container::IInstanceContainer<main::ui::MainCanvas>>
        _mainCanvasInstanceContainer;
    std::shared_ptr<utils::instance_container::IInstanceContainer<MenuCanvas>>
        _menuCanvasInstanceContainer;
    std::shared_ptr<main::root_state::IChangeRootStateNotifier> _changeRootStateNotifier;
    std::shared_ptr<core_game::user::IUserDataProvider> _userDataProvider;
    std::shared_ptr<engine::container::IFactory<settings::ISettingsController>>
        _settingsControllerFactory;
    std::shared_ptr<engine::container::IFactory<common::generic_popup::IGenericPopupController>>
        _genericPopupControllerFactory;
    std::shared_ptr<common::ads_facade::IAdsServiceFacade> _adsServiceFacade;
    std::shared_ptr<common::config_service::IGeneralConfigHandler> _generalConfigHandler;
    std::shared_ptr<common::localization::ILocalizedStringDatabase> _localizedStrings;
    std::shared_ptr<logger::ILogger> _logger;
    std::shared_ptr<engine::ui::EventSystem> _eventSystem;
    std::vector<std::shared_ptr<engine::container::IDisposable>> _disposables;
    engine::scene::Ref<MenuCanvas> _menuCanvas;
    std::shared_ptr<settings::ISettingsController> _settingsController;
    std::shared_ptr<common::generic_popup::IGenericPopupController> _restartPopupController;
    std::vector<engine::events::ScopedSubscription> _buttonSubscriptions;
    engine::events::ScopedSubscription _restartApplySubscription;
    engine::events::ScopedSubscription _restartClosedSubscription;
    bool _restartQuestionOpen = false;
    // False once disposed: work that outlives the state (an ad on screen) leaves it alone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace quendle::menu
