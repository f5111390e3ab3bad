#pragma once

#include <cstdint>

namespace quendle::core_game::level_tool {

struct GeneratorSettings {
    std::uint64_t Seed = 1;
    // Length of the catalogue; the order of sizes is fixed (see CatalogueGenerator).
    int LevelCount = 160;
    // How many random solutions feed the pools of 4x4 and 5x5 candidates; more solutions give
    // a finer choice of difficulty.
    int Solutions4x4 = 60;
    int Solutions5x5 = 60;
    // Hardest candidates: a 5x5 level keeps at least this many givens.
    int MinGivens5x5 = 8;
};

}  // namespace quendle::core_game::level_tool
