#pragma once

#include <functional>
#include <string_view>

#include "core_game/level_tool/CatalogueReport.h"

namespace quendle::core_game::level_tool {

// Checks a whole catalogue text level by level with LevelValidator, stopping at the first
// faulty level.
class CatalogueValidator {
public:
    // Called after each level is checked, with its 0-based index.
    using LevelCallback = std::function<void(std::size_t index, const LevelReport& report)>;

    static CatalogueReport Validate(std::string_view json, const LevelCallback& onLevel = {});
};

}  // namespace quendle::core_game::level_tool
