#pragma once

namespace quendle::core_game::board {

/// One change of one cell's number by the player (a digit typed, a clear, a hint's fill).
struct BoardEntry {
    int CellId = 0;
    /// The number before and after; `BoardCell::UndefinedValue` for an empty cell.
    int Before = 0;
    int After = 0;

    bool operator==(const BoardEntry&) const = default;
};

}  // namespace quendle::core_game::board
