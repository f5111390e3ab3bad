#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/ads_facade/IAdsServiceFacade.h"
#include "common/asset_provider/IAssetProvider.h"
#include "common/config_service/IGeneralConfigHandler.h"
#include "common/config_service/InterstitialPlacement.h"
#include "common/localization/ILocalizedStringDatabase.h"
#include "core_game/screen/WinGameScreen.h"
#include "core_game/sound/ISoundPlayer.h"
#include "core_game/user/IUserDataProvider.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/container/IDisposable.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventSystem.h"
#include "logger/ILogger.h"
#include "main/root_state/IChangeRootStateNotifier.h"
#include "main/root_state/WinStatePayload.h"
#include "main/ui/MainCanvas.h"
#include "modules/analytics/LevelAnalytics.h"
#include "runtime_state_machine/implementations/StateBase.h"
#include "utils/instance_container/IInstanceContainer.h"

namespace quendle::core_game::states {

/// The root state after a won level: reports the finished level ("g_finish_level" with the
/// 0-based level number), shows the solved board on the screen "WinScreen" with "NEXT LEVEL "
/// and the next level's number, and asks for the game state of the next level when its button
/// is tapped, after the interstitial the game configuration allows there. The progress was already
/// moved on and saved by the game state. A screen that cannot be loaded fails the entry.
///
/// After an endless level ("g_finish_level" with the level type "Endless" and the 0-based
/// endless index) the button reads the localised "EndlessNextLevel" (its "{0}" the next endless
/// index) and asks for the endless mode's next level. After the catalogue's last level the screen
/// also offers the endless mode ("EndlessOffer"); its button, or the key E, asks for the endless
/// mode at its stored level. Main thread only.
class WinGameState final
    : public runtime_state_machine::implementations::StateBase<main::root_state::WinStatePayload> {
public:
    static constexpr std::string_view WinScreenAssetKey = "WinScreen";
    static constexpr std::string_view InterstitialPlacementWinScreen = "g_win";
    static constexpr const char* EndlessNextLocalizationKey = "EndlessNextLevel";
    static constexpr const char* EndlessOfferLocalizationKey = "EndlessOffer";

    WinGameState(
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
        std::shared_ptr<engine::ui::EventSystem> eventSystem);

    using StateBase<main::root_state::WinStatePayload>::OnEnter;
    engine::async::Task<void> OnEnter(main::root_state::WinStatePayload payload,
                                      engine::async::CancellationToken cancellationToken) override;
    engine::async::Task<void> OnExit(engine::async::CancellationToken cancellationToken) override;
    /// Releases the screen and the asset provider, last pushed first.
    void Dispose() override;

    /// Shows an interstitial at `placement` when the game configuration allows it for the next
    /// level, then starts the cooldown. Runs with `AfterWinScreen` when "NEXT LEVEL" is tapped.
    engine::async::Task<void> TryShowInterstitial(
        common::config_service::InterstitialPlacement placement, std::string placementName);
    /// Asks for the main menu: the win screen's home control.
    void OnMainMenuButtonClick();

    [[nodiscard]] screen::WinGameScreen* Screen() const { return _winGameScreen.Get(); }

private:
    engine::async::Task<void> InitWinScreen(main::root_state::WinStatePayload payload,
                                            engine::async::CancellationToken cancellationToken);
    /// The endless texts of the screen: the next button's after an endless level, the offer
    /// after the catalogue's last one.
    engine::async::Task<void> InitEndless(main::root_state::WinStatePayload payload,
                                          engine::async::CancellationToken cancellationToken);
    void OnEndlessButtonClick();
    /// The first tap of "NEXT LEVEL": the interstitial routine at `AfterWinScreen`, then the
    /// next level is asked for. An interstitial that fails is logged and the game goes on; a
    /// state disposed while the ad shows asks for nothing.
    void OnNextLevelButtonClick();
    engine::async::Task<void> GoToNextLevel();

    std::shared_ptr<common::asset_provider::IAssetProvider> _assetProvider;
    std::shared_ptr<utils::instance_container::IInstanceContainer<main::ui::MainCanvas>>
        _mainCanvasInstanceProvider;
    std::shared_ptr<main::root_state::IChangeRootStateNotifier> _changeRootStateNotifier;
    std::shared_ptr<user::IUserDataProvider> _userDataProvider;
    std::shared_ptr<common::ads_facade::IAdsServiceFacade> _adsService;
    std::shared_ptr<common::config_service::IGeneralConfigHandler> _generalConfigHandler;
    std::shared_ptr<modules::analytics::LevelAnalytics> _levelAnalytics;
    std::shared_ptr<logger::ILogger> _logger;
    std::shared_ptr<sound::ISoundPlayer> _soundPlayer;
    std::shared_ptr<common::localization::ILocalizedStringDatabase> _strings;
    std::shared_ptr<engine::ui::EventSystem> _eventSystem;
    bool _endless = false;
    std::vector<std::shared_ptr<engine::container::IDisposable>> _disposables;
    engine::scene::Ref<screen::WinGameScreen> _winGameScreen;
    engine::events::ScopedSubscription _nextLevelClick;
    engine::events::ScopedSubscription _mainMenuClick;
    engine::events::ScopedSubscription _endlessClick;
    engine::events::ScopedSubscription _endlessKey;
    // False once disposed: work that outlives the state (an ad on screen) leaves it alone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace quendle::core_game::states
