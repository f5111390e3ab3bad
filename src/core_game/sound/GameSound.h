#pragma once

namespace quendle::core_game::sound {

/// The short sounds of a level.
enum class GameSound {
    KeyPress,  ///< a key of the keyboard was pressed
    Correct,   ///< the check wave found the board solved
    Wrong,     ///< the check wave reached the first wrong cell
    Win,       ///< the win screen appeared
};

}  // namespace quendle::core_game::sound
