#pragma once

#include <optional>
#include <span>
#include <string>

namespace quendle::core_game::solver {

// Facts about normal magic squares: the numbers 1..n² once each, every row, column and both
// diagonals adding up to the magic sum n(n²+1)/2. Boards are row-major.
class MagicSquare {
public:
    static constexpr int MinSize = 3;
    static constexpr int MaxSize = 5;

    static bool IsSupportedSize(int size) { return size >= MinSize && size <= MaxSize; }

    // 15, 34 and 65 for 3, 4 and 5.
    static constexpr int MagicSum(int size) { return size * (size * size + 1) / 2; }

    // Why the board is not a normal magic square of that size, or none when it is.
    static std::optional<std::string> FindFault(std::span<const int> board, int size);
};

}  // namespace quendle::core_game::solver
