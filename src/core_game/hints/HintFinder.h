#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core_game/hints/BoardLine.h"
#include "core_game/hints/Hint.h"
#include "core_game/solver/LineSearch.h"
#include "core_game/solver/MagicSquareSolver.h"

namespace quendle::core_game::hints {

/// Reads the next hint off a board from the numbers on it alone, never from a stored solution.
///
/// In this order: a line whose numbers can no longer reach the group sum (over it, a full line
/// off it, or no numbers left that could make up the rest, as LineSearch narrows them); a number
/// on the board twice; a board that the solver cannot complete although no line is off on its
/// own (then the first line that propagation from the board runs into, or none); then the
/// easiest cell that follows: the last empty cell of a line, a cell only one number fits, a
/// number that fits only one cell. Without any of them the board is full or needs a guess.
/// Stateless after construction; one instance may serve any number of calls.
class HintFinder {
public:
    /// Search nodes the solver may spend to find out whether the board can still be completed;
    /// beyond that the board counts as completable.
    static constexpr std::uint64_t CompletionNodeBudget = 4000;

    /// Throws std::invalid_argument when size is not 3, 4 or 5.
    explicit HintFinder(int size);

    int Size() const { return _search.Size(); }

    /// What `Find` reads as an empty cell (the board's own mark for one).
    static constexpr int Empty = -1;

    /// numbers: size² numbers row-major, `Empty` for an empty cell; any other value is a number
    /// the player put there (a 0 or 99 too). Throws std::invalid_argument on a board of the wrong
    /// length.
    Hint Find(std::span<const int> numbers) const;

    /// The line with LineSearch::MagicLines index `line` (rows, columns, diagonal, other one).
    BoardLine LineAt(int line) const;

private:
    std::optional<Hint> FindNumberOutOfRange(std::span<const int> numbers) const;
    std::optional<Hint> FindUnreachableLine(std::span<const int> numbers) const;
    std::optional<Hint> FindNumberTwice(std::span<const int> numbers) const;
    std::optional<Hint> FindContradiction(const solver::LineSearch::State& start) const;
    std::optional<Hint> FindNextCell(const solver::LineSearch::State& state) const;
    std::optional<int> UnreachableLineOf(const solver::LineSearch::State& state) const;
    /// The line through `cell` that leaves it the fewest candidates (the first such one).
    int NarrowestLineOf(
        const solver::LineSearch::State& state,
        const std::array<solver::LineSearch::Mask, solver::LineSearch::MaxLines>& masks,
        int cell) const;
    Hint LineHint(HintReason reason, int line, const solver::LineSearch::State& state) const;

    solver::LineSearch _search;
    solver::MagicSquareSolver _solver;
};

}  // namespace quendle::core_game::hints
