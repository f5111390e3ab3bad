/*
 * Turns the numbers on a board into one hint by running checks in a fixed order and returning the
 * first that answers, mistakes before helpful cells. The checks on range, sums and repeats read
 * the player's raw numbers; only a board that passes them reaches LineSearch::Start, whose State
 * (free cells, what each line still needs, unused numbers) feeds the later checks. The solver is
 * asked just once, whether a completion exists at all. FindContradiction then reuses FindNextCell
 * on a copy of that state to find a line worth showing.
 */
#include "core_game/hints/HintFinder.h"

#include <bit>
#include <stdexcept>
#include <string>
#include <vector>

#include "core_game/solver/MagicSquare.h"

namespace quendle::core_game::hints {
namespace {

using solver::LineSearch;
using Masks = std::array<LineSearch::Mask, LineSearch::MaxLines>;

// A number is held as the bit at its own position, so 5 gives 32 and `std::countr_zero` turns 32
// back into 5.
constexpr LineSearch::Mask Bit(int number) {
    return LineSearch::Mask{1} << number;
}

bool Contains(const std::vector<int>& cells, int cell) {
    for (int c : cells) {
        if (c == cell) {
            return true;
        }
    }
    return false;
}

}  // namespace

HintFinder::HintFinder(int size) : _search(size, LineSearch::MagicLines(size)), _solver(size) {}

BoardLine HintFinder::LineAt(int line) const {
    const int size = Size();
    BoardLine result;
    result.Cells = _search.LineCells(line);
    if (line < size) {
        result.Kind = LineKind::Row;
        result.Index = line;
    } else if (line < 2 * size) {
        result.Kind = LineKind::Column;
        result.Index = line - size;
    } else {
        result.Kind = line == 2 * size ? LineKind::Diagonal : LineKind::AntiDiagonal;
    }
    return result;
}

// Needed comes from `state`, so the caller chooses whose numbers it describes: FindContradiction
// passes the board as the player sees it, not the one it has filled in further.
Hint HintFinder::LineHint(HintReason reason, int line, const LineSearch::State& state) const {
    Hint hint;
    hint.Reason = reason;
    hint.Line = LineAt(line);
    hint.Needed = state.Remaining[static_cast<std::size_t>(line)];
    hint.GroupSum = solver::MagicSquare::MagicSum(Size());
    return hint;
}

Hint HintFinder::Find(std::span<const int> numbers) const {
    const int cellCount = _search.CellCount();
    if (numbers.size() != static_cast<std::size_t>(cellCount)) {
        throw std::invalid_argument("HintFinder::Find: " + std::to_string(numbers.size()) +
                                    " numbers for a board of " + std::to_string(cellCount) +
                                    " cells");
    }
    // The order matters: FindNumberTwice uses each number as an index, so out-of-range ones must
    // be ruled out first. A line that is off its sum is reported before a repeat.
    if (auto hint = FindNumberOutOfRange(numbers)) {
        return *hint;
    }
    if (auto hint = FindUnreachableLine(numbers)) {
        return *hint;
    }
    if (auto hint = FindNumberTwice(numbers)) {
        return *hint;
    }
    // The board marks an empty cell with -1, while the search and the solver take 0 for one. A 0
    // the player typed cannot pass for empty here, because the range check has already returned
    // it.
    std::vector<int> givens(numbers.begin(), numbers.end());
    for (int& number : givens) {
        number = number == Empty ? 0 : number;
    }
    // Every number is in range, once, and no line is over: the start cannot fail.
    const std::optional<LineSearch::State> state = _search.Start(givens);
    Hint none;
    none.GroupSum = solver::MagicSquare::MagicSum(Size());
    if (!state) {
        none.Reason = HintReason::BoardWrong;
        return none;
    }
    // A full board that got this far has every line on the sum and no repeats, so it is solved.
    if (state->FreeCells == 0) {
        none.Reason = HintReason::BoardFull;
        return none;
    }
    if (auto line = UnreachableLineOf(*state)) {
        return LineHint(HintReason::LineUnreachable, *line, *state);
    }
    solver::SolveOptions options;
    options.Limit = 1;
    options.NodeBudget = CompletionNodeBudget;
    options.KeepCompletions = false;
    const solver::SolveResult completion = _solver.Solve(givens, options);
    // Zero completions prove the board wrong only when the search ran to its end. One that spent
    // its node budget proves nothing, and the hint goes on to the next cell.
    if (completion.Count == 0 && completion.Complete) {
        if (auto hint = FindContradiction(*state)) {
            return *hint;
        }
        none.Reason = HintReason::BoardWrong;
        return none;
    }
    if (auto hint = FindNextCell(*state)) {
        return *hint;
    }
    none.Reason = HintReason::NothingSure;
    return none;
}

std::optional<Hint> HintFinder::FindNumberOutOfRange(std::span<const int> numbers) const {
    const int cellCount = _search.CellCount();
    for (int cell = 0; cell < cellCount; ++cell) {
        const int number = numbers[static_cast<std::size_t>(cell)];
        if (number != Empty && (number < 1 || number > cellCount)) {
            Hint hint;
            hint.Reason = HintReason::NumberOutOfRange;
            // Rows come first in the line order, so a row number is also a line index: on 3x3,
            // cell 7 gives 7 / 3 = 2, the last row.
            hint.Line = LineAt(cell / Size());
            // Cell stays -1 although Number is set, so CanFill is false and the wrong number is
            // not offered as a fill.
            hint.Cell = -1;
            hint.Number = number;
            hint.GroupSum = solver::MagicSquare::MagicSum(Size());
            return hint;
        }
    }
    return std::nullopt;
}

std::optional<Hint> HintFinder::FindUnreachableLine(std::span<const int> numbers) const {
    const int sum = solver::MagicSquare::MagicSum(Size());
    for (int line = 0; line < _search.LineCount(); ++line) {
        int total = 0;
        int empty = 0;
        for (int cell : _search.LineCells(line)) {
            const int number = numbers[static_cast<std::size_t>(cell)];
            if (number == Empty) {
                ++empty;
            } else {
                total += number;
            }
        }
        // Numbers start at 1, so an empty cell cannot go into a line already on its sum. With the
        // 3x3 sum of 15, a row of 9, 6 and a gap fails with Needed 0, and one of 9, 8 and a gap
        // with Needed -2.
        if (total > sum || (empty == 0 && total != sum) || (empty > 0 && total == sum)) {
            Hint hint;
            hint.Reason = HintReason::LineUnreachable;
            hint.Line = LineAt(line);
            hint.Needed = sum - total;
            hint.GroupSum = sum;
            return hint;
        }
    }
    return std::nullopt;
}

std::optional<Hint> HintFinder::FindNumberTwice(std::span<const int> numbers) const {
    const int cellCount = _search.CellCount();
    std::vector<int> firstCell(static_cast<std::size_t>(cellCount + 1), -1);
    for (int cell = 0; cell < cellCount; ++cell) {
        const int number = numbers[static_cast<std::size_t>(cell)];
        if (number == Empty) {
            continue;
        }
        const int first = firstCell[static_cast<std::size_t>(number)];
        if (first < 0) {
            firstCell[static_cast<std::size_t>(number)] = cell;
            continue;
        }
        Hint hint;
        hint.Reason = HintReason::NumberTwice;
        hint.Number = number;
        hint.GroupSum = solver::MagicSquare::MagicSum(Size());
        // The line holding both when there is one, else the row of the second.
        int chosen = cell / Size();
        for (int line = 0; line < _search.LineCount(); ++line) {
            const auto& cells = _search.LineCells(line);
            if (Contains(cells, first) && Contains(cells, cell)) {
                chosen = line;
                break;
            }
        }
        hint.Line = LineAt(chosen);
        return hint;
    }
    return std::nullopt;
}

std::optional<int> HintFinder::UnreachableLineOf(const LineSearch::State& state) const {
    Masks masks{};
    _search.ComputeLineMasks(state, masks);
    for (int line = 0; line < _search.LineCount(); ++line) {
        const auto index = static_cast<std::size_t>(line);
        // Only lines with a free cell count: a full one needs no number, so having none to offer
        // is no failure.
        if (state.Free[index] > 0 && (masks[index] & state.Unused) == 0) {
            return line;
        }
    }
    return std::nullopt;
}

std::optional<Hint> HintFinder::FindContradiction(const LineSearch::State& start) const {
    // Follows the board's consequences one sure cell at a time until a line cannot add up.
    LineSearch::State state = start;
    // Each round fills one cell of the copy, so the loop ends at the latest when the board is
    // full. It stops earlier at a failing line or when no cell follows; without a failing line the
    // caller reports BoardWrong with no line to mark.
    while (state.FreeCells > 0) {
        if (auto line = UnreachableLineOf(state)) {
            return LineHint(HintReason::LineUnreachable, *line, start);
        }
        const std::optional<Hint> next = FindNextCell(state);
        if (!next) {
            break;
        }
        _search.Assign(state, next->Cell, next->Number);
    }
    if (auto line = UnreachableLineOf(state)) {
        return LineHint(HintReason::LineUnreachable, *line, start);
    }
    return std::nullopt;
}

int HintFinder::NarrowestLineOf(const LineSearch::State& state, const Masks& masks,
                                int cell) const {
    int best = -1;
    int bestCount = LineSearch::MaxCells + 1;
    for (int line = 0; line < _search.LineCount(); ++line) {
        if (!Contains(_search.LineCells(line), cell)) {
            continue;
        }
        const int count = std::popcount(masks[static_cast<std::size_t>(line)] & state.Unused);
        if (count < bestCount) {
            best = line;
            bestCount = count;
        }
    }
    return best;
}

std::optional<Hint> HintFinder::FindNextCell(const LineSearch::State& state) const {
    Masks masks{};
    _search.ComputeLineMasks(state, masks);
    auto cellHint = [&](HintReason reason, int line, int cell, int number) {
        Hint hint = LineHint(reason, line, state);
        hint.Cell = cell;
        hint.Number = number;
        return hint;
    };
    // 1. The last empty cell of a line.
    for (int line = 0; line < _search.LineCount(); ++line) {
        const auto index = static_cast<std::size_t>(line);
        const int needed = state.Remaining[index];
        // The range test comes before `Bit(needed)`, which would otherwise shift by a negative or
        // too large count. The mask test then drops a number that is already on the board.
        if (state.Free[index] != 1 || needed < 1 || needed > _search.CellCount() ||
            (masks[index] & state.Unused & Bit(needed)) == 0) {
            continue;
        }
        for (int cell : _search.LineCells(line)) {
            if (state.Cells[static_cast<std::size_t>(cell)] == 0) {
                return cellHint(HintReason::LastEmptyCell, line, cell, needed);
            }
        }
    }
    // 2. A cell that only one number fits.
    const int cellCount = _search.CellCount();
    std::vector<LineSearch::Mask> candidates(static_cast<std::size_t>(cellCount), 0);
    for (int cell = 0; cell < cellCount; ++cell) {
        if (state.Cells[static_cast<std::size_t>(cell)] != 0) {
            continue;
        }
        const LineSearch::Mask mask = _search.Candidates(state, masks, cell);
        candidates[static_cast<std::size_t>(cell)] = mask;
        if (std::popcount(mask) == 1) {
            return cellHint(HintReason::OnlyNumber, NarrowestLineOf(state, masks, cell), cell,
                            std::countr_zero(mask));
        }
    }
    // 3. A number that fits only one empty cell.
    for (LineSearch::Mask rest = state.Unused; rest != 0; rest &= rest - 1) {
        // `rest & (rest - 1)` clears the lowest set bit, so numbers are tried in rising order:
        // with 3 and 5 unused, 3 comes first, then 5.
        const int number = std::countr_zero(rest);
        int only = -1;
        int places = 0;
        for (int cell = 0; cell < cellCount; ++cell) {
            if ((candidates[static_cast<std::size_t>(cell)] & Bit(number)) != 0) {
                only = cell;
                ++places;
            }
        }
        if (places == 1) {
            return cellHint(HintReason::OnlyPlace, NarrowestLineOf(state, masks, only), only,
                            number);
        }
    }
    return std::nullopt;
}

}  // namespace quendle::core_game::hints
