#pragma once

#include <stdexcept>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "runtime_state_machine/implementations/StateBase.h"

namespace quendle::menu {

/// Stand-in until the main menu is built. The root table routes `MainMenu` here, but no control
/// of this build asks for the main menu; entering it fails with a message that says so, rather
/// than showing an empty screen.
class MainMenuState final : public runtime_state_machine::implementations::StateBase<> {
public:
    engine::async::Task<void> OnEnter(engine::async::CancellationToken) override {
        return engine::async::Task<void>::FromException(std::make_exception_ptr(
            std::logic_error("MainMenuState: the main menu is not part of this build yet")));
    }
    engine::async::Task<void> OnExit(engine::async::CancellationToken) override {
        return engine::async::Task<void>::CompletedTask();
    }
    void Dispose() override {}
};

}  // namespace quendle::menu
