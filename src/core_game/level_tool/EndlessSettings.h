#pragma once

#include <cstdint>

namespace quendle::core_game::level_tool {

// What the endless levels are made from. Level k (counted from 1) is the same board for the same
// settings, on every machine.
struct EndlessSettings {
    std::uint64_t Seed = 0x656e646c657373ULL;
    // Every third level, starting with the first, is 4x4; the others are 5x5.
    int Every4x4 = 3;
    // The difficulty aimed at grows geometrically from the first score at level 1 to the last
    // score at level RampLevels, and stays there after.
    double FirstScore4x4 = 6.0;
    double LastScore4x4 = 120.0;
    double FirstScore5x5 = 8.0;
    double LastScore5x5 = 150.0;
    int RampLevels = 60;
    // Cells to find at least, and givens kept at least.
    int MinEmpty4x4 = 3;
    int MinEmpty5x5 = 4;
    int MinGivens4x4 = 1;
    int MinGivens5x5 = 8;
    // Random squares tried for one level before the hardest step found so far is taken.
    int SquaresPerLevel = 4;
};

}  // namespace quendle::core_game::level_tool
