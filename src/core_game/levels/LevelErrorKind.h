#pragma once

namespace quendle::core_game::levels {

// Why a level string or a catalogue could not be read.
enum class LevelErrorKind {
    BadToken,         // a cell token is not a decimal 32-bit integer (after the "!" of an editable)
    WrongCount,       // the token count is not the square of the board size
    UnsupportedSize,  // the board would not be 3x3, 4x4 or 5x5
    BadJson,          // the catalogue text is not JSON
    BadCatalogue,     // JSON, but not an object with a "levels" array of strings
};

const char* ToString(LevelErrorKind kind);

}  // namespace quendle::core_game::levels
