#pragma once

namespace quendle::core_game::board {

/// A direction on the board as the player sees it (row 0 at the top).
enum class Direction { Up, Down, Left, Right };

}  // namespace quendle::core_game::board
