/*
 * Runs the ads-preferences page while it is the current settings state. Entry connects close and
 * back, fills in the texts and fades the page in; exit disconnects both and starts the fade-out
 * without waiting for it. The state stores no copy of the personalisation setting but asks the
 * provider each time it shows the texts.
 */
#include "settings/states/AdsPreferencesState.h"

#include <stdexcept>
#include <utility>

#include "engine/async/Forget.h"

namespace quendle::settings::states {

using engine::async::CancellationToken;
using engine::async::Task;

AdsPreferencesState::AdsPreferencesState(
    std::shared_ptr<ScreenContainer> screenInstance,
    std::shared_ptr<ISettingsChangeNotifier> settingsChangeNotifier,
    std::shared_ptr<common::advertising_identifier::IAdsIdentifierProvider> adsIdentifierProvider)
    : _screenInstance(std::move(screenInstance)),
      _settingsChangeNotifier(std::move(settingsChangeNotifier)),
      _adsIdentifierProvider(std::move(adsIdentifierProvider)) {
    // The parameters are moved from by now, so the members are tested.
    if (!_screenInstance || !_settingsChangeNotifier || !_adsIdentifierProvider) {
        throw std::invalid_argument("AdsPreferencesState: every dependency must be given");
    }
}

utils::instance_container::ScreenWrapper<screens::AdsPreferencesScreen> AdsPreferencesState::Page()
    const {
    // An empty container and a page that has been destroyed are both refused, so entry fails
    // before it connects anything.
    const auto* wrapper = _screenInstance->Instance();
    if (wrapper == nullptr || !wrapper->IsAlive()) {
        throw std::logic_error("AdsPreferencesState: the ads-preferences page is not published");
    }
    return *wrapper;
}

void AdsPreferencesState::ShowTexts(screens::AdsPreferencesScreen& screen) {
    screen.SetInstructionBlockText();
    // Exactly one of the two labels is left active, since either call sets both.
    if (_adsIdentifierProvider->IsEnabled()) {
        screen.EnablePersonalizationText();
    } else {
        screen.DisablePersonalizationText();
    }
}

Task<void> AdsPreferencesState::OnEnter(CancellationToken cancellationToken) {
    const auto page = Page();
    // Connected before the fade, so the user can leave while the page is still appearing.
    _closeClick = page.GeneralScreenComponent().CloseButtonClick.SubscribeScoped(
        [this] { _settingsChangeNotifier->RequestClose(); });
    _backClick = page.GeneralScreenComponent().BackButtonClick.SubscribeScoped(
        [this] { _settingsChangeNotifier->RequestPrivacySettingsScreen(); });
    ShowTexts(page.Screen());
    co_await page.GeneralScreenComponent().Enable(std::move(cancellationToken));
    // Asks again because the setting may have changed during the fade: if the provider said true
    // before it and says false now, the labels swap. A cancelled fade throws above and skips this.
    ShowTexts(page.Screen());
}

Task<void> AdsPreferencesState::OnExit(CancellationToken cancellationToken) {
    // Taps are cut off first, so a page that is fading out can no longer send requests.
    Disconnect();
    // With no live page there is nothing to fade, and leaving still succeeds.
    if (const auto* wrapper = _screenInstance->Instance();
        wrapper != nullptr && wrapper->IsAlive()) {
        engine::async::Forget(
            wrapper->GeneralScreenComponent().Disable(std::move(cancellationToken)),
            "AdsPreferencesState: page fade-out");
    }
    return Task<void>::CompletedTask();
}

void AdsPreferencesState::Dispose() {
    Disconnect();
}

void AdsPreferencesState::Disconnect() {
    _closeClick.Reset();
    _backClick.Reset();
}

}  // namespace quendle::settings::states
