#pragma once

namespace quendle::core_game::board {

/// How a line's current sum stands against the group sum.
enum class LineSumState {
    /// Still short of it (empty cells count as 0).
    Below,
    /// Exactly the group sum.
    Equal,
    /// Already past it: some number of the line is too big.
    Over,
};

/// The state of a line summing to `sum` on a board whose lines must sum to `groupSum`.
constexpr LineSumState LineSumStateOf(int sum, int groupSum) {
    if (sum == groupSum) {
        return LineSumState::Equal;
    }
    return sum > groupSum ? LineSumState::Over : LineSumState::Below;
}

}  // namespace quendle::core_game::board
