#pragma once

#include <stdexcept>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "runtime_state_machine/implementations/StateBase.h"

namespace quendle::data_deletion {

/// Stand-in until the deletion of all user data is built. The root table routes `UserDeletion`
/// here, but nothing in this build asks for it; entering it fails with a message that says so
/// (a deletion that deleted nothing must not report success).
class UserDataDeletionState final : public runtime_state_machine::implementations::StateBase<> {
public:
    engine::async::Task<void> OnEnter(engine::async::CancellationToken) override {
        return engine::async::Task<void>::FromException(std::make_exception_ptr(std::logic_error(
            "UserDataDeletionState: the deletion of user data is not part of this build yet")));
    }
    engine::async::Task<void> OnExit(engine::async::CancellationToken) override {
        return engine::async::Task<void>::CompletedTask();
    }
    void Dispose() override {}
};

}  // namespace quendle::data_deletion
