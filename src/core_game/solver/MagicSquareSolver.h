#pragma once

#include <span>

#include "core_game/solver/LineSearch.h"
#include "core_game/solver/SolveOptions.h"
#include "core_game/solver/SolveResult.h"

namespace quendle::core_game::solver {

// Completes a partly filled n x n board (n = 3, 4, 5) to normal magic squares by constraint
// propagation on the line sums and the unused numbers (see LineSearch), branching only where
// propagation stops. Stateless after construction; one instance may serve any number of calls
// and threads.
class MagicSquareSolver {
public:
    // Throws std::invalid_argument when size is not 3, 4 or 5.
    explicit MagicSquareSolver(int size);

    int Size() const { return _search.Size(); }

    // givens: n² numbers row-major, 0 for an empty cell. A given outside 1..n², a repeated one or
    // a full line off the magic sum simply has no completion. Throws std::invalid_argument on a
    // board of the wrong length, a limit below 1 or a value order that is not a permutation of
    // 1..n².
    SolveResult Solve(std::span<const int> givens, const SolveOptions& options = {}) const;

    // The number of completions, at most limit.
    int CountCompletions(std::span<const int> givens, int limit = 2) const;

private:
    LineSearch _search;
};

}  // namespace quendle::core_game::solver
