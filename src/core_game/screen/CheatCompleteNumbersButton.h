#pragma once

#include "engine/scene/Component.h"

namespace quendle::core_game::screen {

/// Marks the game screen's debug control: the control shows only in a debug (development)
/// build. Its tap is bound to `CoreGameScreen::CheatCompleteNumbers`.
class CheatCompleteNumbersButton : public engine::scene::Component {
public:
    /// Whether this program was built as a debug build.
    static bool IsDebugBuild();

    /// Shows the control exactly when `debugBuild`.
    void ShowFor(bool debugBuild);

protected:
    void Awake() override { ShowFor(IsDebugBuild()); }
};

}  // namespace quendle::core_game::screen
