#pragma once

#include <memory>

#include "common/data_cleanup/ICleanupHandler.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "main/IChangeRootStateNotifier.h"
#include "runtime_state_machine/implementations/StateBase.h"

namespace quendle::data_deletion {

/// The root state that deletes all of the player's data and then starts the game flow again.
/// The entry starts the deletion without waiting for it and completes at once; when the cleanup
/// has run, it asks for `RequestInitializationCompleted`, which the root controller answers as
/// after start-up (the login event, then the next level of the now default progress).
///
/// A failed deletion (for example a data folder the application does not own, or a file that
/// cannot be deleted) goes to the unobserved-failure report, which logs it; the state is then
/// not left.
class UserDataDeletionState final : public runtime_state_machine::implementations::StateBase<> {
public:
    UserDataDeletionState(std::shared_ptr<common::data_cleanup::ICleanupHandler> cleanupHandler,
                          std::shared_ptr<main::IChangeRootStateNotifier> changeRootStateNotifier);

    engine::async::Task<void> OnEnter(engine::async::CancellationToken cancellationToken) override;
    engine::async::Task<void> OnExit(engine::async::CancellationToken cancellationToken) override;
    void Dispose() override {}

private:
    engine::async::Task<void> DeleteUserData();

    std::shared_ptr<common::data_cleanup::ICleanupHandler> _cleanupHandler;
    std::shared_ptr<main::IChangeRootStateNotifier> _changeRootStateNotifier;
};

}  // namespace quendle::data_deletion
