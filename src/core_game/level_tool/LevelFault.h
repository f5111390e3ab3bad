/*
 * Pairs the kind of one level fault with text giving its details.
 */
#pragma once

#include <string>

#include "core_game/level_tool/LevelFaultKind.h"

namespace quendle::core_game::level_tool {

struct LevelFault {
    LevelFaultKind Kind = LevelFaultKind::Format;
    std::string Reason;
};

}  // namespace quendle::core_game::level_tool
