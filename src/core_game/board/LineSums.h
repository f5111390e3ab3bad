#pragma once

#include <vector>

#include "core_game/board/BoardModel.h"

namespace quendle::core_game::board {

/// The current sums of a board's lines: each row (top to bottom), each column (left to right),
/// the diagonal from the top-left corner and the one from the top-right corner. An empty cell
/// counts as 0.
struct LineSums {
    std::vector<int> rows;
    std::vector<int> columns;
    int diagonal = 0;
    int antiDiagonal = 0;

    /// The sums of `model`'s board (`model.Size()` x `model.Size()` cells; none before set-up).
    static LineSums Of(const BoardModel& model);

    bool operator==(const LineSums&) const = default;
};

}  // namespace quendle::core_game::board
