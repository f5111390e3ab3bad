#pragma once

#include <string>
#include <vector>

#include "core_game/levels/LevelCell.h"

namespace quendle::core_game::levels {

// A parsed level: a board of Size x Size cells in row-major order (token i is cell i).
struct Level {
    static constexpr int Size3x3 = 3;
    static constexpr int Size4x4 = 4;
    static constexpr int Size5x5 = 5;
    static constexpr char DigitSeparator = ',';
    static constexpr char EditableSign = '!';

    int Size = 0;
    std::vector<LevelCell> Cells;

    // The number of every cell: the completed board.
    std::vector<int> Solution() const;
    // The given numbers, 0 where a cell is editable: what the player starts from.
    std::vector<int> Givens() const;
    int EditableCount() const;
    // The level string, "!" before each editable cell; parses back to an equal Level.
    std::string ToString() const;

    // Builds a level from a completed board and, per cell, whether it is editable.
    // Throws std::invalid_argument when the sizes do not match.
    static Level FromSolution(int size, const std::vector<int>& solution,
                              const std::vector<bool>& editable);

    friend bool operator==(const Level&, const Level&) = default;
};

}  // namespace quendle::core_game::levels
