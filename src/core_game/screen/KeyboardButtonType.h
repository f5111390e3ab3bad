#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace quendle::core_game::screen {

/// What a key of the game's keyboard does.
enum class KeyboardButtonType : std::int32_t {
    Digit = 0,  ///< types the key's digit into the selected cell
    OK = 1,     ///< next empty cell, or check the board when none is empty
    Clear = 2,  ///< empties the selected cell
};

BOOST_DESCRIBE_ENUM(KeyboardButtonType, Digit, OK, Clear)

}  // namespace quendle::core_game::screen
