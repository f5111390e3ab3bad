/*
 * Replays a solve on a LineSearch state and adds up what each step costs. Rate checks both boards,
 * builds the search over the lines from HumanLines, then fills one cell per pass of its loop until
 * none is empty. A pass takes the first rule that applies and starts over, so a harder rule is
 * reached only when the easier ones find nothing. The numbers written come from the solution,
 * which keeps the state solvable throughout; wrong numbers are tried only on copies.
 */
#include "core_game/solver/DifficultyRater.h"

#include <bit>
#include <stdexcept>
#include <string>
#include <vector>

#include "core_game/solver/MagicSquare.h"

namespace quendle::core_game::solver {
namespace {

constexpr int LineFillPoints = 1;
constexpr int DeductionPoints = 3;
constexpr int GuessNodePoints = 10;

// Returns the rows, columns and diagonals, plus on a 4x4 board the corner and centre groups that
// pass the sum test. It indexes the solution directly, so Rate checks the board's length first.
std::vector<std::vector<int>> HumanLines(int size, std::span<const int> solution) {
    std::vector<std::vector<int>> lines = LineSearch::MagicLines(size);
    if (size == 4) {
        const std::vector<std::vector<int>> groups = {{0, 3, 12, 15}, {5, 6, 9, 10}};
        for (const std::vector<int>& group : groups) {
            int sum = 0;
            for (int cell : group) {
                sum += solution[static_cast<std::size_t>(cell)];
            }
            // LineSearch holds each line to the magic sum, so a group with a different sum would
            // make the true solution look like a contradiction.
            if (sum == MagicSquare::MagicSum(size)) {
                lines.push_back(group);
            }
        }
    }
    return lines;
}

}  // namespace

DifficultyRater::DifficultyRater(int size) : _size(size) {
    if (!MagicSquare::IsSupportedSize(size)) {
        throw std::invalid_argument("DifficultyRater: size " + std::to_string(size) +
                                    " is not 3, 4 or 5");
    }
}

Difficulty DifficultyRater::Rate(std::span<const int> givens, std::span<const int> solution) const {
    const auto cellCount = static_cast<std::size_t>(_size * _size);
    if (givens.size() != cellCount || solution.size() != cellCount) {
        throw std::invalid_argument("DifficultyRater::Rate: boards of the wrong length");
    }
    if (auto fault = MagicSquare::FindFault(solution, _size)) {
        throw std::invalid_argument("DifficultyRater::Rate: the solution is not magic: " + *fault);
    }
    for (std::size_t i = 0; i < cellCount; ++i) {
        if (givens[i] != 0 && givens[i] != solution[i]) {
            throw std::invalid_argument("DifficultyRater::Rate: the solution differs from given " +
                                        std::to_string(i + 1));
        }
    }
    const LineSearch search(_size, HumanLines(_size, solution));
    std::optional<LineSearch::State> start = search.Start(givens);
    if (!start) {
        throw std::invalid_argument("DifficultyRater::Rate: the givens contradict themselves");
    }
    // From here on the filled cells agree with the solution. The right number of an empty cell
    // therefore stays among its candidates, and no cell runs out of them.
    LineSearch::State state = *start;
    Difficulty difficulty;
    std::array<LineSearch::Mask, LineSearch::MaxLines> masks{};
    const int cells = search.CellCount();
    auto solutionAt = [&](int cell) { return solution[static_cast<std::size_t>(cell)]; };

    while (state.FreeCells > 0) {
        // Rule 1: the last empty cell of a line.
        int lastCell = -1;
        // Stops at the first line with one empty cell; several such lines are filled one per pass,
        // since one fill can complete more than one line.
        for (int line = 0; line < search.LineCount() && lastCell < 0; ++line) {
            if (state.Free[static_cast<std::size_t>(line)] == 1) {
                for (int cell : search.LineCells(line)) {
                    if (state.Cells[static_cast<std::size_t>(cell)] == 0) {
                        lastCell = cell;
                    }
                }
            }
        }
        if (lastCell >= 0) {
            search.Assign(state, lastCell, solutionAt(lastCell));
            ++difficulty.LineFills;
            difficulty.Score += LineFillPoints;
            continue;
        }

        // Rule 2: a single candidate, or a number with a single place.
        search.ComputeLineMasks(state, masks);
        std::array<LineSearch::Mask, LineSearch::MaxCells> candidates{};
        int deduced = -1;
        int guessCell = -1;
        // Starts above any possible count, so the first empty cell is taken. The strict comparison
        // below keeps the lowest cell index on a tie.
        int guessCount = LineSearch::MaxCells + 1;
        for (int cell = 0; cell < cells; ++cell) {
            if (state.Cells[static_cast<std::size_t>(cell)] != 0) {
                continue;
            }
            candidates[static_cast<std::size_t>(cell)] = search.Candidates(state, masks, cell);
            const int count = std::popcount(candidates[static_cast<std::size_t>(cell)]);
            if (count == 1 && deduced < 0) {
                deduced = cell;
            }
            if (count < guessCount) {
                guessCell = cell;
                guessCount = count;
            }
        }
        // Looks for a number with a single place only when no cell is down to one candidate. The
        // candidates of the whole board are needed here, which is why the loop above does not stop
        // early.
        if (deduced < 0) {
            for (int number = 1; number <= cells && deduced < 0; ++number) {
                if ((state.Unused & (LineSearch::Mask{1} << number)) == 0) {
                    continue;
                }
                int places = 0;
                int place = -1;
                for (int cell = 0; cell < cells; ++cell) {
                    if (state.Cells[static_cast<std::size_t>(cell)] == 0 &&
                        (candidates[static_cast<std::size_t>(cell)] &
                         (LineSearch::Mask{1} << number)) != 0) {
                        ++places;
                        place = cell;
                    }
                }
                if (places == 1) {
                    deduced = place;
                }
            }
        }
        if (deduced >= 0) {
            search.Assign(state, deduced, solutionAt(deduced));
            ++difficulty.Deductions;
            difficulty.Score += DeductionPoints;
            continue;
        }

        // Rule 3: try the numbers of the most constrained cell; each wrong one costs the
        // search that refutes it.
        ++difficulty.Guesses;
        const LineSearch::Mask options = candidates[static_cast<std::size_t>(guessCell)];
        // Bit v stands for number v, and rest &= rest - 1 clears the lowest set bit: with bits 2
        // and 5 set, the loop sees 2, then 5.
        for (LineSearch::Mask rest = options; rest != 0; rest &= rest - 1) {
            const int number = std::countr_zero(rest);
            if (number == solutionAt(guessCell)) {
                continue;
            }
            // Works on a copy, because the wrong number must not reach the state that the replay
            // continues with.
            LineSearch::State trial = state;
            search.Assign(trial, guessCell, number);
            LineSearch::SearchRun run;
            // One completion is enough to end the search. If a wrong number does lead to another
            // full board, the nodes spent until then are its cost.
            run.Limit = 1;
            search.Search(trial, run);
            const int nodes = static_cast<int>(run.Nodes);
            // Two wrong numbers that take 1 and 3 nodes add 10 + 30 = 40.
            difficulty.GuessCost += GuessNodePoints * (nodes > 0 ? nodes : 1);
        }
        difficulty.Score = difficulty.LineFills * LineFillPoints +
                           difficulty.Deductions * DeductionPoints + difficulty.GuessCost;
        search.Assign(state, guessCell, solutionAt(guessCell));
    }
    // Gives the final score from its parts: 4 line fills, 2 deductions and a guess cost of 40 make
    // 4 + 6 + 40 = 50.
    difficulty.Score = difficulty.LineFills * LineFillPoints +
                       difficulty.Deductions * DeductionPoints + difficulty.GuessCost;
    return difficulty;
}

}  // namespace quendle::core_game::solver
