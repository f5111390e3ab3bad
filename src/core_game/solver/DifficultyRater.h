#pragma once

#include <span>

#include "core_game/solver/Difficulty.h"
#include "core_game/solver/LineSearch.h"

namespace quendle::core_game::solver {

// Rates a level by replaying how a person would solve it, always with the easiest rule that
// makes progress:
//   1. a line (row, column, diagonal) with one empty cell gets the missing number: 1 point;
//   2. a cell whose candidates come down to one number, or an unused number that fits only one
//      cell, is filled: 3 points (candidates as LineSearch narrows them: pair sums on lines
//      with two empty cells, triples on three, sum bounds on more);
//   3. otherwise the person tries the numbers of the cell with the fewest candidates: 10 points
//      per search node the propagating solver needs to refute each wrong number, at least one
//      node per wrong number; then the right number goes in.
// On a 4x4 board the four corners and the four centre cells count as lines when the solution
// gives them the magic sum, since the tutorial teaches exactly that.
class DifficultyRater {
public:
    // Throws std::invalid_argument when size is not 3, 4 or 5.
    explicit DifficultyRater(int size);

    // givens: 0 for an empty cell; solution: the completed board. Throws std::invalid_argument
    // when the solution does not agree with the givens or breaks a line sum.
    Difficulty Rate(std::span<const int> givens, std::span<const int> solution) const;

private:
    int _size;
};

}  // namespace quendle::core_game::solver
