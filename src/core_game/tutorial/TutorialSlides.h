#pragma once

#include <string>
#include <vector>

#include "core_game/tutorial/TutorialSlide.h"

namespace quendle::core_game::tutorial {

/// The tutorial's content per board size: the tip texts and the picture of each slide.
class TutorialSlides {
public:
    static constexpr int Steps3x3 = 2;
    static constexpr int Steps4x4 = 6;
    static constexpr int Steps5x5 = 1;

    /// The number of slides of a board size (3, 4 or 5; any other size counts as 3x3).
    static int StepsFor(int size);
    /// The tips of a board size, one per slide (any other size: the 3x3 tips).
    static const std::vector<std::string>& LabelsFor(int size);
    /// The picture of slide `slide` of a board size. Throws std::out_of_range for a slide the
    /// size does not have.
    static const TutorialSlide& Picture(int size, int slide);
};

}  // namespace quendle::core_game::tutorial
