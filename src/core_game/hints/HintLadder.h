#pragma once

#include <optional>

#include "core_game/hints/Hint.h"
#include "core_game/hints/HintStep.h"

namespace quendle::core_game::hints {

/// Where the player stands on the hint ladder of the board as it is: each press goes one rung
/// further, mark the line, explain the cell, fill it, and any change of the board starts the
/// ladder over (`Reset`).
///
/// A hint without a line starts at the explanation; one without a cell to fill stops there.
class HintLadder {
public:
    /// The rung this press reaches for `hint` (the hint of the board as it is), or none when
    /// the ladder is already as far as the hint goes.
    std::optional<HintStep> Press(const Hint& hint);
    /// Back to the bottom: the board changed.
    void Reset() { _step = HintStep::None; }
    HintStep Current() const { return _step; }

private:
    HintStep _step = HintStep::None;
};

}  // namespace quendle::core_game::hints
