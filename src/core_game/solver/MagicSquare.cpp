/*
 * Checks a finished board against the rules of a normal magic square and words the first fault it
 * meets. The tests run from preconditions to sums: size, board length, each number's range and
 * uniqueness, then rows, columns and diagonals. The later ones index the board without bounds
 * tests, so they rely on the earlier ones having passed.
 */
#include "core_game/solver/MagicSquare.h"

#include <vector>

namespace quendle::core_game::solver {
namespace {

// Walks size cells from first in strides of step, so one loop serves each direction: on a 3 x 3
// board, first 0 with step 4 is the main diagonal (cells 0, 4, 8) and first 2 with step 2 the
// anti-diagonal (2, 4, 6).
std::optional<std::string> CheckLine(std::span<const int> board, int size, int first, int step,
                                     const std::string& name) {
    int sum = 0;
    for (int i = 0; i < size; ++i) {
        sum += board[static_cast<std::size_t>(first + i * step)];
    }
    if (sum != MagicSquare::MagicSum(size)) {
        return name + " adds up to " + std::to_string(sum) + ", not " +
               std::to_string(MagicSquare::MagicSum(size));
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> MagicSquare::FindFault(std::span<const int> board, int size) {
    if (!IsSupportedSize(size)) {
        return "size " + std::to_string(size) + " is not 3, 4 or 5";
    }
    const int cellCount = size * size;
    if (board.size() != static_cast<std::size_t>(cellCount)) {
        return std::to_string(board.size()) + " numbers for a board of " +
               std::to_string(cellCount) + " cells";
    }
    // Indexed by the number itself, hence the extra slot for 0; -1 marks a number not met yet,
    // because 0 is a valid cell index.
    std::vector<int> seenAt(static_cast<std::size_t>(cellCount) + 1, -1);
    for (int i = 0; i < cellCount; ++i) {
        const int number = board[static_cast<std::size_t>(i)];
        if (number < 1 || number > cellCount) {
            return "cell " + std::to_string(i + 1) + " holds " + std::to_string(number) +
                   ", outside 1.." + std::to_string(cellCount);
        }
        if (seenAt[static_cast<std::size_t>(number)] >= 0) {
            return std::to_string(number) + " appears in cells " +
                   std::to_string(seenAt[static_cast<std::size_t>(number)] + 1) + " and " +
                   std::to_string(i + 1);
        }
        seenAt[static_cast<std::size_t>(number)] = i;
    }
    for (int r = 0; r < size; ++r) {
        if (auto fault = CheckLine(board, size, r * size, 1, "row " + std::to_string(r + 1))) {
            return fault;
        }
    }
    for (int c = 0; c < size; ++c) {
        if (auto fault = CheckLine(board, size, c, size, "column " + std::to_string(c + 1))) {
            return fault;
        }
    }
    if (auto fault = CheckLine(board, size, 0, size + 1, "the main diagonal")) {
        return fault;
    }
    return CheckLine(board, size, size - 1, size - 1, "the anti-diagonal");
}

}  // namespace quendle::core_game::solver
