/*
 * Checks a solved 3x3 or 4x4 board against fixed rules about its numbers and collects one sentence
 * for each broken rule. FindBrokenTips tests the board's length before anything else, and the
 * helpers depend on that because they index the span unchecked. Cells are row-major positions, so
 * on a 4x4 board row r, column c is cell 4r + c.
 */
#include "core_game/level_tool/TutorialTips.h"

#include <initializer_list>
#include <stdexcept>

namespace quendle::core_game::level_tool {
namespace {

// The numbers 1 to 16 add up to 136, which split over four rows gives 34.
constexpr int Sum4x4 = 34;

int Sum(std::span<const int> board, std::initializer_list<int> cells) {
    int sum = 0;
    for (int cell : cells) {
        sum += board[static_cast<std::size_t>(cell)];
    }
    return sum;
}

int OddCount(std::span<const int> board, std::initializer_list<int> cells) {
    int odd = 0;
    for (int cell : cells) {
        // Comparing with 0 rather than 1 also counts negative odd numbers, whose remainder is -1
        // in C++.
        odd += (board[static_cast<std::size_t>(cell)] % 2 != 0) ? 1 : 0;
    }
    return odd;
}

// The even count is taken as 4 - odd, so this holds only for groups of exactly four cells.
std::string ParityFault(const std::string& where, int odd) {
    return where + " holds " + std::to_string(odd) + " odd and " + std::to_string(4 - odd) +
           " even numbers, not 2 and 2";
}

}  // namespace

std::vector<std::string> TutorialTips::FindBrokenTips(std::span<const int> board, int size) {
    // Without the first test, size -3 would pass with nine cells, since -3 * -3 is 9.
    if (size < 1 || board.size() != static_cast<std::size_t>(size * size)) {
        throw std::invalid_argument("TutorialTips: the board is not size x size");
    }
    std::vector<std::string> broken;
    if (size == 3 && board[4] != 5) {
        broken.push_back("the centre number is " + std::to_string(board[4]) +
                         " (tip: \"the center number must be 5\")");
    }
    if (size != 4) {
        return broken;
    }
    if (const int corners = Sum(board, {0, 3, 12, 15}); corners != Sum4x4) {
        broken.push_back("the corner numbers add up to " + std::to_string(corners) +
                         " (tip: \"the sum of corner numbers must be 34\")");
    }
    if (const int centre = Sum(board, {5, 6, 9, 10}); centre != Sum4x4) {
        broken.push_back("the centre numbers add up to " + std::to_string(centre) +
                         " (tip: \"the sum of center numbers must be 34\")");
    }
    if (const int odd = OddCount(board, {5, 6, 9, 10}); odd != 2) {
        broken.push_back(ParityFault("the centre", odd) +
                         " (tip: \"2 odd and 2 even numbers in center numbers\")");
    }
    for (int i = 0; i < 4; ++i) {
        // Row i starts at cell 4i: i = 2 covers cells 8 to 11 and is reported as row 3.
        const int r = i * 4;
        if (const int odd = OddCount(board, {r, r + 1, r + 2, r + 3}); odd != 2) {
            broken.push_back(ParityFault("row " + std::to_string(i + 1), odd) +
                             " (tip: \"2 odd and 2 even numbers in each row or column\")");
        }
    }
    for (int c = 0; c < 4; ++c) {
        if (const int odd = OddCount(board, {c, c + 4, c + 8, c + 12}); odd != 2) {
            broken.push_back(ParityFault("column " + std::to_string(c + 1), odd) +
                             " (tip: \"2 odd and 2 even numbers in each row or column\")");
        }
    }
    return broken;
}

}  // namespace quendle::core_game::level_tool
