#include "core_game/level_tool/RandomSquare.h"

#include <cstdint>
#include <stdexcept>

namespace quendle::core_game::level_tool {
namespace {

constexpr std::uint64_t SquareNodeBudget = 100000;
constexpr int MaxSquareAttempts = 1000;

}  // namespace

std::vector<int> RandomSquare::Make(const solver::MagicSquareSolver& solver,
                                    DeterministicRandom& random) {
    const int cells = solver.Size() * solver.Size();
    solver::SolveOptions options;
    options.Limit = 1;
    options.NodeBudget = SquareNodeBudget;
    for (int i = 1; i <= cells; ++i) {
        options.ValueOrder.push_back(i);
    }
    // Almost every order finds a square within the budget; the cap only keeps a fault from
    // turning into an endless loop.
    for (int attempt = 0; attempt < MaxSquareAttempts; ++attempt) {
        random.Shuffle(options.ValueOrder);
        solver::SolveResult result =
            solver.Solve(std::vector<int>(static_cast<std::size_t>(cells), 0), options);
        if (result.Count == 1) {
            return result.Completions.front();
        }
    }
    throw std::runtime_error("RandomSquare: no random " + std::to_string(solver.Size()) + "x" +
                             std::to_string(solver.Size()) + " square found");
}

}  // namespace quendle::core_game::level_tool
