#pragma once

#include <cstdint>

namespace quendle::main::root_state {

/// The triggers of the root state machine. `Initialization` is declared for completeness; no
/// transition uses it (the machine starts in `InitializationState`).
enum class RootStateMachineTrigger : std::int32_t {
    Initialization = 0,
    MainMenu = 1,
    Game = 2,
    WinScreen = 3,
    UserDeletion = 4,
};

}  // namespace quendle::main::root_state
