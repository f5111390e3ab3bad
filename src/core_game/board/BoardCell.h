#pragma once

#include "core_game/board/CellState.h"

namespace quendle::core_game::board {

/// What the board logic knows of one cell.
struct BoardCell {
    static constexpr int UndefinedValue = -1;

    /// Index in the board's cell list (also the index of the cell's token in the level string).
    int Id = 0;
    /// True for a cell the player fills.
    bool Editable = false;
    /// The number shown; `UndefinedValue` when empty.
    int Value = UndefinedValue;
    /// The hidden solution of an editable cell; 0 for a given cell.
    int HiddenValue = 0;
    CellState State = CellState::Deselected;
    /// The cell's place in the check wave (from the layout).
    int AnimationPriority = 0;

    bool HasValue() const { return Value != UndefinedValue; }
};

}  // namespace quendle::core_game::board
