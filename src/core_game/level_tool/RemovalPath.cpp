/*
 * Turns a solved board into ever emptier puzzles by trying each cell once in shuffled order and
 * reporting each removal that keeps the completion unique.
 */
#include "core_game/level_tool/RemovalPath.h"

namespace quendle::core_game::level_tool {

void RemovalPath::Walk(const std::vector<int>& solution, int minGivens,
                       const solver::MagicSquareSolver& solver, DeterministicRandom& random,
                       const Step& onStep) {
    const auto cells = static_cast<int>(solution.size());
    std::vector<int> order(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i) {
        order[static_cast<std::size_t>(i)] = i;
    }
    random.Shuffle(order);
    std::vector<int> givens = solution;
    std::vector<bool> editable(static_cast<std::size_t>(cells), false);
    int empty = 0;
    for (int cell : order) {
        // Checks the count as it would be after one more removal: with 25 cells and minGivens 8,
        // the 17th removal is allowed and the walk ends before an 18th.
        if (cells - empty - 1 < minGivens) {
            break;
        }
        const auto index = static_cast<std::size_t>(cell);
        givens[index] = 0;
        if (solver.CountCompletions(givens) != 1) {
            // A refused cell needs no second try, since fewer givens can only admit more
            // completions.
            givens[index] = solution[index];
            continue;
        }
        editable[index] = true;
        ++empty;
        // The callback sees the working vectors themselves, which later steps change, so it must
        // copy what it keeps.
        if (!onStep(editable, givens, empty)) {
            return;
        }
    }
}

}  // namespace quendle::core_game::level_tool
