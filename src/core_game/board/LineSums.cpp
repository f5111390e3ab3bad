/*
 * Adds up a board's lines in one pass over its cells, each value going to its row, its column and
 * whichever diagonals it lies on.
 */
#include "core_game/board/LineSums.h"

namespace quendle::core_game::board {

LineSums LineSums::Of(const BoardModel& model) {
    const int size = model.Size();
    LineSums sums;
    // This also keeps the cell index in range: the largest one used is size * size - 1.
    if (size <= 0 || model.CellCount() < size * size) {
        return sums;
    }
    sums.rows.assign(static_cast<std::size_t>(size), 0);
    sums.columns.assign(static_cast<std::size_t>(size), 0);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const BoardCell& cell = model.Cell(row * size + column);
            const int value = cell.HasValue() ? cell.Value : 0;
            sums.rows[static_cast<std::size_t>(row)] += value;
            sums.columns[static_cast<std::size_t>(column)] += value;
            if (row == column) {
                sums.diagonal += value;
            }
            // Not an else: with size 3, the centre cell (1, 1) lies on both diagonals.
            if (row + column == size - 1) {
                sums.antiDiagonal += value;
            }
        }
    }
    return sums;
}

}  // namespace quendle::core_game::board
