#pragma once

namespace quendle::core_game::hints {

/// The lines of a board that add up to the group sum.
enum class LineKind {
    Row,
    Column,
    /// From the top-left corner to the bottom-right one.
    Diagonal,
    /// From the top-right corner to the bottom-left one.
    AntiDiagonal,
};

}  // namespace quendle::core_game::hints
