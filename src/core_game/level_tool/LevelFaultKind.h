#pragma once

namespace quendle::core_game::level_tool {

// What can be wrong with one catalogue level.
enum class LevelFaultKind {
    Format,          // not a level string of 9, 16 or 25 number tokens
    NoEditableCell,  // nothing to play: the board would win itself on opening
    NotMagic,        // the hidden solution is not a normal magic square
    BrokenTip,       // the solution contradicts a tutorial tip
    Ambiguous,       // the givens admit another completion, which the board would reject
};

const char* ToString(LevelFaultKind kind);

}  // namespace quendle::core_game::level_tool
