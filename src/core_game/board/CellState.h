#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace quendle::core_game::board {

/// The highlight of a board cell.
enum class CellState : std::int32_t {
    Deselected = 0,  ///< no highlight
    Selected = 1,    ///< receives keyboard input
    Wrong = 2,       ///< marked wrong by the last check
    Correct = 3,     ///< marked correct by the last check
};

BOOST_DESCRIBE_ENUM(CellState, Deselected, Selected, Wrong, Correct)

}  // namespace quendle::core_game::board
