/*
 * Turns a level's cells into plain number lists and text, and builds a level from a finished board
 * with its editable flags. The methods walk Cells in stored order, so position i of a result
 * belongs to cell i.
 */
#include "core_game/levels/Level.h"

#include <stdexcept>

namespace quendle::core_game::levels {

std::vector<int> Level::Solution() const {
    std::vector<int> numbers;
    numbers.reserve(Cells.size());
    for (const LevelCell& cell : Cells) {
        numbers.push_back(cell.Number);
    }
    return numbers;
}

std::vector<int> Level::Givens() const {
    std::vector<int> numbers;
    numbers.reserve(Cells.size());
    for (const LevelCell& cell : Cells) {
        // The hidden number is masked with 0, so a given cell holding 0 could not be told apart
        // from an editable one in this list.
        numbers.push_back(cell.Editable ? 0 : cell.Number);
    }
    return numbers;
}

int Level::EditableCount() const {
    int count = 0;
    for (const LevelCell& cell : Cells) {
        count += cell.Editable ? 1 : 0;
    }
    return count;
}

std::string Level::ToString() const {
    std::string text;
    for (std::size_t i = 0; i < Cells.size(); ++i) {
        if (i > 0) {
            text += DigitSeparator;
        }
        // The sign goes between the separator and the number: a given 2 followed by an editable 7
        // becomes "2,!7".
        if (Cells[i].Editable) {
            text += EditableSign;
        }
        text += std::to_string(Cells[i].Number);
    }
    return text;
}

Level Level::FromSolution(int size, const std::vector<int>& solution,
                          const std::vector<bool>& editable) {
    // Both factors are widened before the multiplication so that a large size does not overflow
    // int. A negative size wraps to a huge value here, but the size test below rejects it before
    // any cell is read.
    const auto cellCount = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    if (size <= 0 || solution.size() != cellCount || editable.size() != cellCount) {
        throw std::invalid_argument("Level::FromSolution: a size " + std::to_string(size) +
                                    " board needs " + std::to_string(cellCount) +
                                    " numbers and flags");
    }
    Level level;
    level.Size = size;
    level.Cells.reserve(cellCount);
    for (std::size_t i = 0; i < cellCount; ++i) {
        level.Cells.push_back(LevelCell{solution[i], editable[i]});
    }
    return level;
}

}  // namespace quendle::core_game::levels
