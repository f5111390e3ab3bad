#pragma once

#include <functional>
#include <vector>

#include "core_game/level_tool/DeterministicRandom.h"
#include "core_game/solver/MagicSquareSolver.h"

namespace quendle::core_game::level_tool {

// Takes the givens of a solved board away one by one in a random order, putting back each one
// whose removal would leave more than one completion: every step is a level with exactly one
// completion, each with one more cell to find than the step before.
class RemovalPath {
public:
    // One step: which cells are to be found, the givens left (0 where a cell is to be found) and
    // how many cells are to be found. Returns false to end the walk there.
    using Step = std::function<bool(const std::vector<bool>& editable,
                                    const std::vector<int>& givens, int empty)>;

    // Walks the cells of `solution` in one shuffled order, keeping at least `minGivens` givens.
    static void Walk(const std::vector<int>& solution, int minGivens,
                     const solver::MagicSquareSolver& solver, DeterministicRandom& random,
                     const Step& onStep);
};

}  // namespace quendle::core_game::level_tool
