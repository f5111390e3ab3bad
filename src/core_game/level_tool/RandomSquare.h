#pragma once

#include <vector>

#include "core_game/level_tool/DeterministicRandom.h"
#include "core_game/solver/MagicSquareSolver.h"

namespace quendle::core_game::level_tool {

// A random normal magic square of the solver's size: the first completion of the empty board
// when the numbers are tried in a shuffled order, under a node budget per order. The same random
// source state always gives the same square.
class RandomSquare {
public:
    // Throws std::runtime_error should no order find a square within its budget (a fault: almost
    // every order does).
    static std::vector<int> Make(const solver::MagicSquareSolver& solver,
                                 DeterministicRandom& random);
};

}  // namespace quendle::core_game::level_tool
