#pragma once

#include <optional>
#include <vector>

#include "core_game/level_tool/LevelReport.h"
#include "core_game/levels/LevelError.h"

namespace quendle::core_game::level_tool {

struct CatalogueReport {
    // Set when the text is not a catalogue at all (not JSON, no "levels" array, no level).
    std::optional<levels::LevelError> CatalogueError;
    // One report per level in catalogue order, up to and including the first faulty level.
    std::vector<LevelReport> Levels;

    bool Ok() const;
    // Index (0-based) of the first faulty level, if any.
    std::optional<std::size_t> FirstFaultyLevel() const;
};

}  // namespace quendle::core_game::level_tool
