#pragma once

#include <string>
#include <vector>

#include "core_game/tutorial/SlideMark.h"

namespace quendle::core_game::tutorial {

/// The picture of one tutorial slide: a solved board of `Size` x `Size` cells in row-major
/// order, a mark per cell, and a one-line caption under the board.
struct TutorialSlide {
    int Size = 0;
    std::vector<int> Numbers;
    std::vector<SlideMark> Marks;
    std::string Caption;
};

}  // namespace quendle::core_game::tutorial
