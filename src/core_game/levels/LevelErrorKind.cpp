/*
 * Gives each level reading failure a short fixed phrase.
 */
#include "core_game/levels/LevelErrorKind.h"

namespace quendle::core_game::levels {

const char* ToString(LevelErrorKind kind) {
    switch (kind) {
        case LevelErrorKind::BadToken:
            return "bad token";
        case LevelErrorKind::WrongCount:
            return "wrong token count";
        case LevelErrorKind::UnsupportedSize:
            return "unsupported size";
        case LevelErrorKind::BadJson:
            return "not JSON";
        case LevelErrorKind::BadCatalogue:
            return "not a level catalogue";
    }
    // Reached only by a value outside the listed kinds, such as one cast from an integer. Without
    // a default case, compilers can warn about an unhandled new kind.
    return "unknown";
}

}  // namespace quendle::core_game::levels
