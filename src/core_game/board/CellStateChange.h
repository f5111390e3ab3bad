#pragma once

#include "core_game/board/CellState.h"

namespace quendle::core_game::board {

/// A highlight change the board view plays: cell `CellId` turns `State`, its fades starting
/// `Delay` seconds from now. `Previous` is the state before the change.
struct CellStateChange {
    int CellId = 0;
    CellState Previous = CellState::Deselected;
    CellState State = CellState::Deselected;
    float Delay = 0.0f;
};

}  // namespace quendle::core_game::board
