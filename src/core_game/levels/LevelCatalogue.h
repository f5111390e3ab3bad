#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core_game/levels/ParseResult.h"

namespace quendle::core_game::levels {

// The level catalogue asset: a JSON object whose "levels" member is an array of level strings;
// the array index is the level number (0-based). Other members are ignored when reading.
struct LevelCatalogue {
    static constexpr const char* LevelsMember = "levels";

    std::vector<std::string> Levels;

    // Reads the asset's text. Not JSON, not an object, no "levels" array or a member of it that
    // is not a string: a LevelError, never an exception. The level strings are not parsed here
    // (LevelParser does that), so one bad level does not hide the others.
    static ParseResult<LevelCatalogue> Parse(std::string_view json);

    // {"levels": [...]} with one level per line, so that a diff shows which levels changed.
    std::string ToJson() const;
};

}  // namespace quendle::core_game::levels
