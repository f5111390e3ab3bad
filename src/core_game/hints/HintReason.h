#pragma once

namespace quendle::core_game::hints {

/// Why a hint says what it says; each has its own sentence on the level screen.
enum class HintReason {
    /// The line has one empty cell left, which takes what the line still needs.
    LastEmptyCell,
    /// Of the numbers not yet on the board, only one fits the cell with the lines through it.
    OnlyNumber,
    /// A number not yet on the board fits no other empty cell.
    OnlyPlace,
    /// The numbers of the line can no longer add up to the group sum.
    LineUnreachable,
    /// A number on the board that is not one of 1 to size² (a typed 0, or 30 on a 5x5 board).
    NumberOutOfRange,
    /// A number stands on the board twice.
    NumberTwice,
    /// No line is off on its own, but the numbers on the board cannot all be right.
    BoardWrong,
    /// Every line still works out, but no cell follows for sure: the player has to try a number.
    NothingSure,
    /// Every cell holds a number and every line adds up.
    BoardFull,
};

}  // namespace quendle::core_game::hints
