#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/asset_provider/IAssetProvider.h"
#include "common/generic_popup/IGenericPopupController.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "engine/container/IFactory.h"
#include "engine/events/EventSubscription.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/scene/Ref.h"
#include "main/ui/MainCanvas.h"
#include "runtime_state_machine/implementations/StateMachine.h"
#include "settings/ISettingsController.h"
#include "settings/SettingsStateMachineTrigger.h"
#include "settings/screens/AboutSettingsScreen.h"
#include "settings/screens/AdsPreferencesScreen.h"
#include "settings/screens/PrivacySettingsScreen.h"
#include "settings/screens/SettingsMainScreen.h"
#include "settings/screens/SettingsScreen.h"
#include "settings/screens/StatisticsSettingsScreen.h"
#include "settings/states/DeleteDataPopupWrapper.h"
#include "settings/states/ISettingsChangeNotifier.h"
#include "utils/instance_container/IInstanceContainer.h"
#include "utils/instance_container/ScreenWrapper.h"

namespace quendle::settings {

/// The settings area: five pages over a shared background and the delete-my-data popup, all
/// loaded once by `Initialize` into the main canvas's foreground (the popup into its popup
/// container), hidden, and published through the instance containers for the page states.
/// `Open` shows the background and runs the settings machine from the main page until the
/// first close, deletion or how-to-play request decides the result; the machine is then
/// stopped (the current page fades out) and the background fades out.
///
/// The instance containers are shared by every controller, so only one may be initialised at
/// a time. Main thread only.
class SettingsController final : public ISettingsController {
public:
    static constexpr const char* SettingsBackgroundAssetKey = "SettingsBackground";
    static constexpr const char* SettingsMainScreenAssetKey = "SettingsMain";
    static constexpr const char* SettingsAboutScreenAssetKey = "SettingsAbout";
    static constexpr const char* SettingsPrivacyScreenAssetKey = "SettingsPrivacy";
    static constexpr const char* SettingsAdsPreferencesScreenAssetKey = "SettingsAdsPreferences";
    static constexpr const char* DeleteDataPopupAssetKey = "DeleteMyDataPopup";
    static constexpr const char* SettingsStatisticsScreenAssetKey = "SettingsStatistics";

    template <class TScreen>
    using PageContainer = utils::instance_container::IInstanceContainer<
        utils::instance_container::ScreenWrapper<TScreen>>;

    SettingsController(
        std::shared_ptr<common::asset_provider::IAssetProvider> assetProvider,
        std::shared_ptr<
            runtime_state_machine::implementations::StateMachine<SettingsStateMachineTrigger>>
            settingsStateMachine,
        std::shared_ptr<utils::instance_container::IInstanceContainer<main::ui::MainCanvas>>
            mainCanvasInstanceProvider,
        std::shared_ptr<PageContainer<screens::SettingsMainScreen>> mainScreenInstance,
        std::shared_ptr<PageContainer<screens::PrivacySettingsScreen>> privacyScreenInstance,
        std::shared_ptr<PageContainer<screens::AboutSettingsScreen>> aboutScreenInstance,
        std::shared_ptr<PageContainer<screens::AdsPreferencesScreen>> adsPreferencesScreenInstance,
        std::shared_ptr<PageContainer<screens::StatisticsSettingsScreen>> statisticsScreenInstance,
        std::shared_ptr<states::ISettingsChangeNotifier> settingsChangeNotifier,
        std::shared_ptr<engine::container::IFactory<common::generic_popup::IGenericPopupController>>
            genericPopupControllerFactory,
        std::shared_ptr<
            utils::instance_container::IInstanceContainer<states::DeleteDataPopupWrapper>>
            deletePopupWrapperInstanceContainer);

    /// Loads and prepares everything; a failed load fails it (what was made is released by
    /// `Dispose`). The main canvas must be attached (std::logic_error otherwise).
    engine::async::Task<void> Initialize(
        SettingsPayload payload, engine::async::CancellationToken cancellationToken) override;
    /// Shows the area and completes with how the player left it. Cancelling `cancellationToken`
    /// fails it with the cancellation and stops the settings machine.
    engine::async::Task<SettingsResult> Open(
        engine::async::CancellationToken cancellationToken) override;
    /// An Open still waiting for its result fails with OperationCanceledException.
    void Dispose() override;

private:
    void InitializeStateMachine();
    template <class TScreen>
    engine::async::Task<void> PrepareScreen(std::string assetKey,
                                            std::shared_ptr<PageContainer<TScreen>> container,
                                            engine::async::CancellationToken cancellationToken);
    engine::async::Task<void> PrepareBackground(engine::async::CancellationToken cancellationToken);
    engine::async::Task<void> PreparePopup(engine::async::CancellationToken cancellationToken);
    engine::async::Task<void> DisableGroupsWithDelay(
        engine::async::CancellationToken cancellationToken);
    engine::scene::Node& InstantiateInForeground(
        const std::shared_ptr<const engine::layout::ScreenLayout>& layout,
        const std::string& assetKey);
    void SubscribeOnChange();
    void UnsubscribeOnChange();
    void Fire(SettingsStateMachineTrigger trigger);
    void Complete(SettingsResult result);

    std::shared_ptr<common::asset_provider::IAssetProvider> _assetProvider;
    std::shared_ptr<
        runtime_state_machine::implementations::StateMachine<SettingsStateMachineTrigger>>
        _settingsStateMachine;
    std::shared_ptr<utils::instance_container::IInstanceContainer<main::ui::MainCanvas>>
        _mainCanvasInstanceProvider;
    std::shared_ptr<PageContainer<screens::SettingsMainScreen>> _mainScreenInstance;
    std::shared_ptr<PageContainer<screens::PrivacySettingsScreen>> _privacyScreenInstance;
    std::shared_ptr<PageContainer<screens::AboutSettingsScreen>> _aboutScreenInstance;
    std::shared_ptr<PageContainer<screens::AdsPreferencesScreen>> _adsPreferencesScreenInstance;
    std::shared_ptr<PageContainer<screens::StatisticsSettingsScreen>> _statisticsScreenInstance;
    std::shared_ptr<states::ISettingsChangeNotifier> _settingsChangeNotifier;
    std::shared_ptr<engine::container::IFactory<common::generic_popup::IGenericPopupController>>
        _genericPopupControllerFactory;
    std::shared_ptr<utils::instance_container::IInstanceContainer<states::DeleteDataPopupWrapper>>
        _deletePopupWrapperInstanceContainer;
    std::vector<std::shared_ptr<engine::container::IDisposable>> _disposables;
    std::optional<engine::async::CompletionSource<SettingsResult>> _resultCompletionSource;
    engine::scene::Ref<screens::SettingsScreen> _backgroundScreen;
    std::vector<std::pair<engine::events::Event<>*, engine::events::EventSubscription>>
        _notifierSubscriptions;
};

}  // namespace quendle::settings
