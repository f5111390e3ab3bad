#pragma once

#include <string>

#include "core_game/levels/LevelErrorKind.h"

namespace quendle::core_game::levels {

// A reading failure as a value: the kind for code, the reason for a person.
struct LevelError {
    LevelErrorKind Kind = LevelErrorKind::BadToken;
    std::string Reason;
};

}  // namespace quendle::core_game::levels
