/*
 * Runs the data cleanup as a detached coroutine started on entry, then asks the root to continue
 * as after start-up. Neither OnEnter nor OnExit waits for the cleanup, and leaving the state does
 * not cancel it.
 */
#include "data_deletion/UserDataDeletionState.h"

#include <stdexcept>
#include <utility>

#include "engine/async/Forget.h"

namespace quendle::data_deletion {

using engine::async::CancellationToken;
using engine::async::Task;

UserDataDeletionState::UserDataDeletionState(
    std::shared_ptr<common::data_cleanup::ICleanupHandler> cleanupHandler,
    std::shared_ptr<main::IChangeRootStateNotifier> changeRootStateNotifier)
    : _cleanupHandler(std::move(cleanupHandler)),
      _changeRootStateNotifier(std::move(changeRootStateNotifier)) {
    if (!_cleanupHandler || !_changeRootStateNotifier) {
        throw std::invalid_argument("UserDataDeletionState: every dependency must be given");
    }
}

Task<void> UserDataDeletionState::OnEnter(CancellationToken) {
    // The state machine's token is not passed on. Forget takes over the task together with a text
    // naming the operation.
    engine::async::Forget(DeleteUserData(), "UserDataDeletionState: deletion of the user data");
    return Task<void>::CompletedTask();
}

Task<void> UserDataDeletionState::OnExit(CancellationToken) {
    return Task<void>::CompletedTask();
}

Task<void> UserDataDeletionState::DeleteUserData() {
    // The services outlive the state, which may be left (and freed) before the cleanup ends.
    const auto cleanupHandler = _cleanupHandler;
    const auto notifier = _changeRootStateNotifier;
    // From here on only the local copies are used, as `this` may be gone. If the cleanup throws,
    // the request below is not made.
    co_await cleanupHandler->Cleanup();
    notifier->RequestInitializationCompleted();
}

}  // namespace quendle::data_deletion
