#pragma once

namespace quendle::core_game::levels {

// One square of a level: a given number, or an editable cell whose number is the hidden
// solution the player has to type.
struct LevelCell {
    int Number = 0;
    bool Editable = false;

    friend bool operator==(const LevelCell&, const LevelCell&) = default;
};

}  // namespace quendle::core_game::levels
