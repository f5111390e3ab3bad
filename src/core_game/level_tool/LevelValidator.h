#pragma once

#include <string_view>

#include "core_game/level_tool/LevelReport.h"
#include "core_game/solver/DifficultyRater.h"
#include "core_game/solver/MagicSquareSolver.h"

namespace quendle::core_game::level_tool {

// Checks one catalogue level: a strict level string (exactly n x n tokens, n = 3, 4, 5), at
// least one editable cell, a hidden solution that is a normal magic square and keeps the
// tutorial tips, and givens with exactly one completion, proved by the solver. A good level is
// rated by DifficultyRater.
class LevelValidator {
public:
    LevelValidator();

    LevelReport Validate(std::string_view levelText) const;

private:
    const solver::MagicSquareSolver& SolverFor(int size) const;

    solver::MagicSquareSolver _solver3;
    solver::MagicSquareSolver _solver4;
    solver::MagicSquareSolver _solver5;
};

}  // namespace quendle::core_game::level_tool
