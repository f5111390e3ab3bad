/*
 * Runs the privacy page while it is the active settings state, turning button clicks into requests
 * to the settings notifier instead of switching screens itself. OnEnter looks up the published
 * page and popup, fills the five scoped subscriptions and then awaits the fade-in; OnExit and
 * Dispose both empty them through Disconnect. The handlers capture `this`, so the subscriptions
 * must not outlive the state.
 */
#include "settings/states/PrivacySettingsState.h"

#include <stdexcept>
#include <utility>

#include "engine/async/Forget.h"

namespace quendle::settings::states {

using engine::async::CancellationToken;
using engine::async::Task;

PrivacySettingsState::PrivacySettingsState(
    std::shared_ptr<ScreenContainer> screenInstance,
    std::shared_ptr<PopupContainer> deletePopupWrapperInstanceContainer,
    std::shared_ptr<ISettingsChangeNotifier> settingsChangeNotifier)
    : _screenInstance(std::move(screenInstance)),
      _deletePopupWrapperInstanceContainer(std::move(deletePopupWrapperInstanceContainer)),
      _settingsChangeNotifier(std::move(settingsChangeNotifier)) {
    if (!_screenInstance || !_deletePopupWrapperInstanceContainer || !_settingsChangeNotifier) {
        throw std::invalid_argument("PrivacySettingsState: every dependency must be given");
    }
}

// Returns a copy of the wrapper, so OnEnter's local stays usable across its co_await even if the
// container's content changes meanwhile.
utils::instance_container::ScreenWrapper<screens::PrivacySettingsScreen>
PrivacySettingsState::Page() const {
    const auto* wrapper = _screenInstance->Instance();
    if (wrapper == nullptr || !wrapper->IsAlive()) {
        throw std::logic_error("PrivacySettingsState: the privacy page is not published");
    }
    return *wrapper;
}

common::generic_popup::IGenericPopupController& PrivacySettingsState::DeletePopup() const {
    const auto* wrapper = _deletePopupWrapperInstanceContainer->Instance();
    if (wrapper == nullptr) {
        throw std::logic_error("PrivacySettingsState: the delete-my-data popup is not published");
    }
    return wrapper->GenericPopupController();
}

Task<void> PrivacySettingsState::OnEnter(CancellationToken cancellationToken) {
    const auto page = Page();
    _closeClick = page.GeneralScreenComponent().CloseButtonClick.SubscribeScoped(
        [this] { _settingsChangeNotifier->RequestClose(); });
    _backClick = page.GeneralScreenComponent().BackButtonClick.SubscribeScoped(
        [this] { _settingsChangeNotifier->RequestAboutScreen(); });
    _deleteDataClick =
        page.Screen().DeleteDataButtonClick.SubscribeScoped([this] { OnDeleteDataButtonClick(); });
    _adsPreferencesClick = page.Screen().AdsPreferencesButtonClick.SubscribeScoped(
        [this] { _settingsChangeNotifier->RequestAdsPreferencesScreen(); });
    // Connected once per entry, not per showing, so opening the popup three times still gives one
    // deletion request for one yes.
    _popupYesClick = DeletePopup().YesButtonClick().SubscribeScoped(
        [this] { _settingsChangeNotifier->RequestDeletion(); });
    // Awaited last: the buttons already respond while the page fades in, and entering completes
    // only when the fade does.
    co_await page.GeneralScreenComponent().Enable(std::move(cancellationToken));
}

Task<void> PrivacySettingsState::OnExit(CancellationToken cancellationToken) {
    // Goes before the fade-out, so a click on the fading page requests nothing.
    Disconnect();
    // Unlike Page(), a missing or dead page is accepted here, so leaving works after the page is
    // gone.
    if (const auto* wrapper = _screenInstance->Instance();
        wrapper != nullptr && wrapper->IsAlive()) {
        // Not awaited: OnExit returns a completed task, and the next state need not wait for the
        // fade.
        engine::async::Forget(
            wrapper->GeneralScreenComponent().Disable(std::move(cancellationToken)),
            "PrivacySettingsState: page fade-out");
    }
    return Task<void>::CompletedTask();
}

void PrivacySettingsState::Dispose() {
    Disconnect();
}

void PrivacySettingsState::Disconnect() {
    _closeClick.Reset();
    _backClick.Reset();
    _deleteDataClick.Reset();
    _adsPreferencesClick.Reset();
    _popupYesClick.Reset();
}

void PrivacySettingsState::OnDeleteDataButtonClick() {
    // The popup gets no token from the state, so leaving the page does not cancel it. The answer
    // arrives through _popupYesClick, not through this task.
    engine::async::Forget(DeletePopup().Show(CancellationToken::None()),
                          "PrivacySettingsState: delete-my-data popup");
}

}  // namespace quendle::settings::states
