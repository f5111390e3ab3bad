/*
 * Runs the cleanup of the player's data in the background and acts on how it ended. OnEnter starts
 * DeleteUserData through StartDeletion and returns; success asks the root notifier to go on, while
 * a failure is logged and leads to ShowFailure, whose retry button goes through StartDeletion
 * again. The _lifetime source links these steps to Dispose, which cancels it before it releases
 * the popup.
 */
#include "data_deletion/UserDataDeletionState.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/async/Forget.h"

namespace quendle::data_deletion {

using engine::async::CancellationToken;
using engine::async::Task;

UserDataDeletionState::UserDataDeletionState(
    std::shared_ptr<common::data_cleanup::ICleanupHandler> cleanupHandler,
    std::shared_ptr<main::root_state::IChangeRootStateNotifier> changeRootStateNotifier,
    std::shared_ptr<engine::container::IFactory<common::generic_popup::IGenericPopupController>>
        popupFactory,
    std::shared_ptr<common::localization::ILocalizedStringDatabase> localizedStrings,
    std::shared_ptr<logger::ILogger> logger)
    : _cleanupHandler(std::move(cleanupHandler)),
      _changeRootStateNotifier(std::move(changeRootStateNotifier)),
      _popupFactory(std::move(popupFactory)),
      _localizedStrings(std::move(localizedStrings)),
      _logger(std::move(logger)) {
    if (!_cleanupHandler || !_changeRootStateNotifier || !_popupFactory || !_localizedStrings ||
        !_logger) {
        throw std::invalid_argument("UserDataDeletionState: every dependency must be given");
    }
}

Task<void> UserDataDeletionState::OnEnter(CancellationToken) {
    StartDeletion();
    return Task<void>::CompletedTask();
}

Task<void> UserDataDeletionState::OnExit(CancellationToken) {
    return Task<void>::CompletedTask();
}

void UserDataDeletionState::Dispose() {
    // Cancelled first, so that a failure arriving later stops before ShowFailure. The click
    // subscriptions go before the popup they listen to, and the retry handler holds a bare this.
    _lifetime.Cancel();
    _retryClick = {};
    _mainMenuClick = {};
    if (_failurePopup) {
        _failurePopup->Dispose();
        _failurePopup.reset();
    }
}

void UserDataDeletionState::StartDeletion() {
    // The token comes from _lifetime and not from OnEnter, so cancelling the entry does not cancel
    // the deletion.
    engine::async::Forget(DeleteUserData(_lifetime.Token()),
                          "UserDataDeletionState: deletion of the user data");
}

Task<void> UserDataDeletionState::DeleteUserData(CancellationToken lifetime) {
    // The services outlive the state, which may be left (and freed) before the cleanup ends:
    // nothing of the state is touched then.
    const auto cleanupHandler = _cleanupHandler;
    const auto notifier = _changeRootStateNotifier;
    const auto logger = _logger;
    std::exception_ptr failure;
    try {
        co_await cleanupHandler->Cleanup();
    } catch (...) {
        // Kept for later because co_await is not allowed inside a catch handler, and ShowFailure
        // has to be awaited.
        failure = std::current_exception();
    }
    if (!failure) {
        notifier->RequestInitializationCompleted();
        co_return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        logger->Error(error, "The player's data could not be deleted; nothing else was changed");
    } catch (...) {
        logger->Error(
            "The player's data could not be deleted (an unknown failure); nothing else "
            "was changed");
    }
    // ShowFailure uses members of the state, so this check, which needs only the token passed by
    // value, has to come before it.
    if (lifetime.IsCancellationRequested()) {
        co_return;
    }
    co_await ShowFailure(lifetime);
}

Task<void> UserDataDeletionState::ShowFailure(CancellationToken lifetime) {
    // One popup serves repeated failures: a retry that fails again finds it set and goes on to
    // Show, without subscribing to the buttons a second time.
    if (!_failurePopup) {
        auto popup = std::shared_ptr<common::generic_popup::IGenericPopupController>(
            _popupFactory->Create());
        _failurePopup = popup;
        co_await popup->Initialize(FailurePopupAssetKey, lifetime);
        popup->SetDescription(
            co_await _localizedStrings->GetLocalizedString(FailureDescLocalizationKey, lifetime));
        _retryClick = popup->YesButtonClick().SubscribeScoped([this] { StartDeletion(); });
        _mainMenuClick = popup->NoButtonClick().SubscribeScoped(
            [notifier = _changeRootStateNotifier] { notifier->RequestMainMenu(); });
    }
    const auto popup = _failurePopup;
    co_await popup->Show(lifetime);
}

}  // namespace quendle::data_deletion
