#pragma once

#include <cstdint>

namespace quendle::core_game::solver {

// The effort a person needs for a level, as DifficultyRater measures it.
struct Difficulty {
    // LineFills + 3 x Deductions + GuessCost: the figure levels are ordered by.
    int Score = 0;
    // Cells filled as the last empty cell of a line (or of a tutorial group).
    int LineFills = 0;
    // Cells filled by reasoning over candidates: the only number a cell can take, or the only
    // cell a number can go to.
    int Deductions = 0;
    // Times the person had to try numbers because neither rule applied.
    int Guesses = 0;
    // 10 per search node needed to rule out the wrong numbers of every guess.
    int GuessCost = 0;
};

}  // namespace quendle::core_game::solver
