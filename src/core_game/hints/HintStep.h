#pragma once

namespace quendle::core_game::hints {

/// The rungs of the hint ladder, one per press of the hint control.
enum class HintStep {
    /// Nothing shown yet.
    None = 0,
    /// The line to look at is marked.
    MarkLine = 1,
    /// The cell that follows is marked, with the reason in one sentence (or the sentence alone
    /// when the hint names no cell).
    Explain = 2,
    /// The cell is filled.
    Fill = 3,
};

}  // namespace quendle::core_game::hints
