#pragma once

#include <span>
#include <string>
#include <vector>

namespace quendle::core_game::level_tool {

// The rules the tutorial teaches about a solved board, checked against a level's solution so
// that no level contradicts what the player was told:
//   3x3: the centre number is 5;
//   4x4: the four corners add up to 34, so do the four centre cells; the centre cells hold two
//        odd and two even numbers, and so does every row and every column (not the diagonals).
// Every normal magic square of these sizes keeps them; a board that breaks one is not such a
// square.
class TutorialTips {
public:
    // One line per broken tip, naming the tip; empty when all hold (and for 5x5, which has none
    // beyond the magic sum). Throws std::invalid_argument when the board is not size x size.
    static std::vector<std::string> FindBrokenTips(std::span<const int> board, int size);
};

}  // namespace quendle::core_game::level_tool
