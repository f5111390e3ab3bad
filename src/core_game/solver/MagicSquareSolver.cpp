/*
 * Turns a solve request into one LineSearch run and copies the outcome into a SolveResult. Solve
 * validates the options, lets Start reject contradictory givens, then searches; CountCompletions
 * takes the same path without keeping boards.
 */
#include "core_game/solver/MagicSquareSolver.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace quendle::core_game::solver {

MagicSquareSolver::MagicSquareSolver(int size) : _search(size, LineSearch::MagicLines(size)) {}

SolveResult MagicSquareSolver::Solve(std::span<const int> givens,
                                     const SolveOptions& options) const {
    if (options.Limit < 1) {
        throw std::invalid_argument("MagicSquareSolver::Solve: the limit must be at least 1");
    }
    if (!options.ValueOrder.empty()) {
        // Sorting a copy leaves the caller's order intact; a permutation of 1..n² sorts to 1, 2, 3
        // and so on, so a gap, a repeat or a wrong length fails.
        std::vector<int> sorted = options.ValueOrder;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            if (sorted[i] != static_cast<int>(i) + 1 ||
                sorted.size() != static_cast<std::size_t>(_search.CellCount())) {
                throw std::invalid_argument(
                    "MagicSquareSolver::Solve: the value order is not a permutation of 1..n²");
            }
        }
    }
    SolveResult result;
    const std::optional<LineSearch::State> start = _search.Start(givens);
    if (!start) {
        // Contradictory givens are an answer, not an error: Count stays 0 and Complete stays true.
        return result;
    }
    LineSearch::SearchRun run;
    run.Limit = options.Limit;
    run.NodeBudget = options.NodeBudget;
    // The run only borrows: this views the caller's options, and Completions below points into
    // result, so both must outlive Search.
    run.ValueOrder = options.ValueOrder;
    run.Completions = options.KeepCompletions ? &result.Completions : nullptr;
    _search.Search(*start, run);
    result.Count = run.Count;
    result.Nodes = run.Nodes;
    result.Complete = !run.BudgetExhausted;
    return result;
}

int MagicSquareSolver::CountCompletions(std::span<const int> givens, int limit) const {
    SolveOptions options;
    options.Limit = limit;
    options.KeepCompletions = false;
    return Solve(givens, options).Count;
}

}  // namespace quendle::core_game::solver
