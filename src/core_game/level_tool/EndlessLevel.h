#pragma once

#include <string>

#include "core_game/solver/Difficulty.h"

namespace quendle::core_game::level_tool {

// One endless level as made and proved by EndlessLevelGenerator.
struct EndlessLevel {
    // Counted from 1.
    int Index = 0;
    int Size = 0;
    // In the catalogue's level format.
    std::string Text;
    // The difficulty it was rated at, and the one aimed at for its index.
    solver::Difficulty Difficulty;
    double TargetScore = 0.0;
};

}  // namespace quendle::core_game::level_tool
