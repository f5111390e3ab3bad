/*
 * Runs the about page while the settings machine is in its state: loads the legal links, ties five
 * buttons to link opening or to requests on the notifier, and fades the page in. The click
 * handlers read `_links` and the notifier through `this`, so the subscriptions must not outlive
 * the object. Leaving starts the fade-out without waiting for it.
 */
#include "settings/states/AboutSettingsState.h"

#include <stdexcept>
#include <utility>

#include "core_game/screen/LoadLegalLinks.h"
#include "engine/async/Forget.h"

namespace quendle::settings::states {

using engine::async::CancellationToken;
using engine::async::Task;

AboutSettingsState::AboutSettingsState(
    std::shared_ptr<ScreenContainer> screenInstance,
    std::shared_ptr<ISettingsChangeNotifier> settingsChangeNotifier,
    std::shared_ptr<common::asset_provider::IAssetProvider> assetProvider,
    std::shared_ptr<engine::device::IDeviceInfo> deviceInfo,
    std::shared_ptr<logger::ILogger> logger)
    : _screenInstance(std::move(screenInstance)),
      _settingsChangeNotifier(std::move(settingsChangeNotifier)),
      _assetProvider(std::move(assetProvider)),
      _deviceInfo(std::move(deviceInfo)),
      _logger(std::move(logger)) {
    if (!_screenInstance || !_settingsChangeNotifier || !_assetProvider || !_deviceInfo ||
        !_logger) {
        throw std::invalid_argument("AboutSettingsState: every dependency must be given");
    }
}

utils::instance_container::ScreenWrapper<screens::AboutSettingsScreen> AboutSettingsState::Page()
    const {
    const auto* wrapper = _screenInstance->Instance();
    if (wrapper == nullptr || !wrapper->IsAlive()) {
        throw std::logic_error("AboutSettingsState: the about page is not published");
    }
    // Returns a copy, so OnEnter keeps its own handle across the fade even if the container's
    // instance changes meanwhile.
    return *wrapper;
}

Task<void> AboutSettingsState::OnEnter(CancellationToken cancellationToken) {
    // Awaited before the page is looked up, so the page is checked as it stands after the load and
    // no button is connected before `_links` is set.
    _links = co_await core_game::screen::LoadLegalLinks(_assetProvider, _logger, "the about page",
                                                        cancellationToken);
    const auto page = Page();
    _privacyPolicyClick = page.Screen().PrivacyPolicyButtonClick.SubscribeScoped(
        [this] { Open(_links.PrivacyPolicyUrl); });
    _privacySettingsClick = page.Screen().PrivacySettingsButtonClick.SubscribeScoped(
        [this] { _settingsChangeNotifier->RequestPrivacySettingsScreen(); });
    _termsClick = page.Screen().TermsOfServiceButtonClick.SubscribeScoped(
        [this] { Open(_links.TermsOfServiceURL); });
    _closeClick = page.GeneralScreenComponent().CloseButtonClick.SubscribeScoped(
        [this] { _settingsChangeNotifier->RequestClose(); });
    _backClick = page.GeneralScreenComponent().BackButtonClick.SubscribeScoped(
        [this] { _settingsChangeNotifier->RequestMainScreen(); });
    // The buttons are already connected, so a click during the fade is acted on.
    co_await page.GeneralScreenComponent().Enable(std::move(cancellationToken));
}

Task<void> AboutSettingsState::OnExit(CancellationToken cancellationToken) {
    // Unlike in Page(), a missing or dead page is no error here: the fade is skipped and leaving
    // still completes.
    if (const auto* wrapper = _screenInstance->Instance();
        wrapper != nullptr && wrapper->IsAlive()) {
        engine::async::Forget(
            wrapper->GeneralScreenComponent().Disable(std::move(cancellationToken)),
            "AboutSettingsState: page fade-out");
    }
    Disconnect();
    return Task<void>::CompletedTask();
}

void AboutSettingsState::Dispose() {
    Disconnect();
    _assetProvider->Dispose();
}

void AboutSettingsState::Disconnect() {
    _privacyPolicyClick.Reset();
    _privacySettingsClick.Reset();
    _termsClick.Reset();
    _closeClick.Reset();
    _backClick.Reset();
}

void AboutSettingsState::Open(const std::string& url) const {
    // With an empty address the click does nothing; the result of opening is dropped.
    if (!url.empty()) {
        (void)_deviceInfo->OpenUrl(url);
    }
}

}  // namespace quendle::settings::states
