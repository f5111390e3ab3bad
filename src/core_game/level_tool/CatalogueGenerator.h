#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core_game/level_tool/GeneratorSettings.h"
#include "core_game/levels/LevelCatalogue.h"

namespace quendle::core_game::level_tool {

// Makes a catalogue from a seed; the same settings always give the same catalogue.
//
// Candidates: every 3x3 level with exactly one completion (the 8 solutions times every choice
// of editable cells); for 4x4 and 5x5, random solutions whose givens are taken away one by one
// in random order while the completion stays unique, every step a candidate. Each candidate is
// rated by DifficultyRater and each size's candidates are sorted by that score.
//
// Order of sizes: levels 1-8 are 3x3, the first the tutorial's example (only the centre to find);
// levels 9-30 are 4x4 with a 3x3 level every sixth; from level 31 on, cycles of 5x5, 5x5, 4x4,
// 5x5 and a rest level (3x3 and easy 4x4 in turn). The first level of each size carries that
// size's tutorial, so it is the tutorial's own square with a few gaps that each close a line
// (OpeningLevel), as easy as the easiest candidate. Along the catalogue each size
// climbs its sorted candidates, so the difficulty of each size never falls except on the rest
// levels.
class CatalogueGenerator {
public:
    // Called as work advances: what is being done, and how much of it.
    using Progress = std::function<void(std::string_view phase, int done, int total)>;

    // The first level of a size: the square its tutorial shows, with a few cells to find that
    // each close a line ("2,7,6,9,!5,1,4,3,8" for 3x3). Throws std::logic_error should that
    // level not have exactly one completion.
    static std::string OpeningLevel(int size);

    // Throws std::invalid_argument when LevelCount or the solution counts are below 1.
    static levels::LevelCatalogue Generate(const GeneratorSettings& settings,
                                           const Progress& progress = {});
};

}  // namespace quendle::core_game::level_tool
