#pragma once

#include <memory>
#include <string>

#include "common/asset_provider/IAssetProvider.h"
#include "core_game/screen/LegalLinks.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/device/IDeviceInfo.h"
#include "engine/events/ScopedSubscription.h"
#include "logger/ILogger.h"
#include "runtime_state_machine/implementations/StateBase.h"
#include "settings/screens/AboutSettingsScreen.h"
#include "settings/screens/SettingsScreen.h"
#include "settings/states/ISettingsChangeNotifier.h"
#include "utils/instance_container/IInstanceContainer.h"
#include "utils/instance_container/ScreenWrapper.h"

namespace quendle::settings::states {

/// The settings machine's state of the about page. Entering connects the privacy policy and
/// the terms (opened in the browser; the area stays open), privacy settings
/// (-> `RequestPrivacySettingsScreen`), the page's close (-> `RequestClose`) and back
/// (-> `RequestMainScreen`), then fades the page in. Leaving starts the fade-out and
/// disconnects the five.
///
/// The two addresses are settings of the build: the configuration asset "LegalLinks", loaded
/// on entry (`PrivacyPolicyUrl`, `TermsOfServiceURL`). Without it the two buttons do nothing
/// and the missing asset is logged.
class AboutSettingsState final : public runtime_state_machine::implementations::StateBase<> {
public:
    using ScreenContainer = utils::instance_container::IInstanceContainer<
        utils::instance_container::ScreenWrapper<screens::AboutSettingsScreen>>;

    AboutSettingsState(std::shared_ptr<ScreenContainer> screenInstance,
                       std::shared_ptr<ISettingsChangeNotifier> settingsChangeNotifier,
                       std::shared_ptr<common::asset_provider::IAssetProvider> assetProvider,
                       std::shared_ptr<engine::device::IDeviceInfo> deviceInfo,
                       std::shared_ptr<logger::ILogger> logger);

    engine::async::Task<void> OnEnter(engine::async::CancellationToken cancellationToken) override;
    engine::async::Task<void> OnExit(engine::async::CancellationToken cancellationToken) override;
    /// Releases the loaded settings asset.
    void Dispose() override;

private:
    utils::instance_container::ScreenWrapper<screens::AboutSettingsScreen> Page() const;
    void Disconnect();
    void Open(const std::string& url) const;

    std::shared_ptr<ScreenContainer> _screenInstance;
    std::shared_ptr<ISettingsChangeNotifier> _settingsChangeNotifier;
    std::shared_ptr<common::asset_provider::IAssetProvider> _assetProvider;
    std::shared_ptr<engine::device::IDeviceInfo> _deviceInfo;
    std::shared_ptr<logger::ILogger> _logger;
    core_game::screen::LegalLinks _links;
    engine::events::ScopedSubscription _privacyPolicyClick;
    engine::events::ScopedSubscription _privacySettingsClick;
    engine::events::ScopedSubscription _termsClick;
    engine::events::ScopedSubscription _closeClick;
    engine::events::ScopedSubscription _backClick;
};

}  // namespace quendle::settings::states
