#pragma once

#include <vector>

#include "core_game/hints/LineKind.h"

namespace quendle::core_game::hints {

/// One line of a board: which one, and its cells (row-major indices) in order.
struct BoardLine {
    LineKind Kind = LineKind::Row;
    /// 0-based row or column; 0 for the diagonals.
    int Index = 0;
    std::vector<int> Cells;

    bool operator==(const BoardLine&) const = default;
};

}  // namespace quendle::core_game::hints
