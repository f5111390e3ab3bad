#pragma once

#include <optional>
#include <stop_token>

#include "core_game/level_tool/EndlessLevel.h"
#include "core_game/level_tool/EndlessSettings.h"
#include "core_game/level_tool/LevelValidator.h"
#include "core_game/levels/LevelCatalogue.h"
#include "core_game/solver/DifficultyRater.h"
#include "core_game/solver/MagicSquareSolver.h"

namespace quendle::core_game::level_tool {

// Makes endless level k (counted from 1) from the settings and k alone, so level k is always the
// same board. Its size follows EndlessSettings::Every4x4; a random square (RandomSquare) loses
// givens along a RemovalPath, each step rated by DifficultyRater, until a step reaches the score
// aimed at for k (growing with k); after SquaresPerLevel squares without one the hardest step
// seen is taken. The level is then proved by LevelValidator to have exactly one completion (and
// to keep the tutorial tips) before it is handed out.
//
// Stateless after construction apart from its solvers, which are themselves stateless: one
// instance may serve any number of threads.
class EndlessLevelGenerator {
public:
    explicit EndlessLevelGenerator(EndlessSettings settings = {});

    [[nodiscard]] int SizeOf(int index) const;
    [[nodiscard]] double TargetScoreOf(int index) const;

    // Empty when `stop` was asked for before the level was done. Throws std::invalid_argument for
    // an index below 1, std::logic_error should the made level fail its proof.
    [[nodiscard]] std::optional<EndlessLevel> Make(int index, std::stop_token stop = {}) const;

    // Levels 1..count in the catalogue format. Throws std::invalid_argument for a count below 1.
    [[nodiscard]] levels::LevelCatalogue Catalogue(int count) const;

private:
    EndlessSettings _settings;
    solver::MagicSquareSolver _solver4;
    solver::MagicSquareSolver _solver5;
    solver::DifficultyRater _rater4;
    solver::DifficultyRater _rater5;
    LevelValidator _validator;
};

}  // namespace quendle::core_game::level_tool
