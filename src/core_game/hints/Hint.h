#pragma once

#include <optional>

#include "core_game/hints/BoardLine.h"
#include "core_game/hints/HintReason.h"

namespace quendle::core_game::hints {

/// What the board says next, as HintFinder reads it.
struct Hint {
    HintReason Reason = HintReason::NothingSure;
    /// The line to look at: the one the cell follows from, or the one that cannot add up.
    std::optional<BoardLine> Line;
    /// The cell that follows (row-major index) and its number; -1 and 0 when none does.
    int Cell = -1;
    int Number = 0;
    /// What the line still needs: the group sum less the numbers on it (negative when over).
    int Needed = 0;
    /// The group sum of the board.
    int GroupSum = 0;

    /// True when the hint names a cell and its number.
    bool CanFill() const { return Cell >= 0 && Number > 0; }
};

}  // namespace quendle::core_game::hints
