/*
 * Solves magic-sum boards by narrowing the numbers each empty cell can take and branching when
 * that stalls. Start turns the givens into a State, Propagate repeatedly derives line masks and
 * cell candidates from it and places forced numbers through Assign, and Search copies the state
 * for each number it tries. The object holds only the lines and the index from cells to lines,
 * which the constructor fills; everything that changes lives in the caller's State and SearchRun.
 * Numbers are placed only from candidates computed for the current state, so a board that fills up
 * needs no final sum check.
 */
#include "core_game/solver/LineSearch.h"

#include <bit>
#include <stdexcept>
#include <string>

#include "core_game/solver/MagicSquare.h"

namespace quendle::core_game::solver {
namespace {

// Numbers go up to 25, so they fit the 32-bit mask, and bit 0 stays clear. Callers check the range
// first, because shifting by a negative amount or by 32 or more is undefined.
constexpr LineSearch::Mask Bit(int number) {
    return LineSearch::Mask{1} << number;
}

// The mask must not be empty: countr_zero would return 32, which is no number on the board.
int Lowest(LineSearch::Mask mask) {
    return std::countr_zero(mask);
}

}  // namespace

LineSearch::LineSearch(int size, std::vector<std::vector<int>> lines)
    : _size(size),
      _cellCount(size * size),
      _magicSum(MagicSquare::MagicSum(size)),
      _lines(std::move(lines)) {
    if (!MagicSquare::IsSupportedSize(size)) {
        throw std::invalid_argument("LineSearch: size " + std::to_string(size) +
                                    " is not 3, 4 or 5");
    }
    if (_lines.size() > static_cast<std::size_t>(MaxLines)) {
        throw std::invalid_argument("LineSearch: at most " + std::to_string(MaxLines) + " lines");
    }
    for (std::size_t line = 0; line < _lines.size(); ++line) {
        if (_lines[line].size() != static_cast<std::size_t>(size)) {
            throw std::invalid_argument("LineSearch: every line has exactly n cells");
        }
        // Builds the reverse index from a cell to its lines, which lets Assign and Candidates
        // visit only the lines through one cell. The range test has to come before the cell is
        // used as an index.
        for (int cell : _lines[line]) {
            if (cell < 0 || cell >= _cellCount) {
                throw std::invalid_argument("LineSearch: line cell outside the board");
            }
            auto& count = _cellLineCount[static_cast<std::size_t>(cell)];
            if (count == MaxLinesPerCell) {
                throw std::invalid_argument("LineSearch: a cell is in more than " +
                                            std::to_string(MaxLinesPerCell) + " lines");
            }
            _cellLines[static_cast<std::size_t>(cell)][count++] = static_cast<std::uint8_t>(line);
        }
    }
}

// The order is fixed: rows, then columns, then the two diagonals. Each reference from emplace_back
// is used only until the next emplace_back, which may move the vectors. For size 3 the
// anti-diagonal is 2, 4, 6.
std::vector<std::vector<int>> LineSearch::MagicLines(int size) {
    std::vector<std::vector<int>> lines;
    for (int r = 0; r < size; ++r) {
        std::vector<int>& row = lines.emplace_back();
        for (int c = 0; c < size; ++c) {
            row.push_back(r * size + c);
        }
    }
    for (int c = 0; c < size; ++c) {
        std::vector<int>& column = lines.emplace_back();
        for (int r = 0; r < size; ++r) {
            column.push_back(r * size + c);
        }
    }
    std::vector<int>& diagonal = lines.emplace_back();
    for (int i = 0; i < size; ++i) {
        diagonal.push_back(i * size + i);
    }
    std::vector<int>& antiDiagonal = lines.emplace_back();
    for (int i = 0; i < size; ++i) {
        antiDiagonal.push_back(i * size + (size - 1 - i));
    }
    return lines;
}

std::optional<LineSearch::State> LineSearch::Start(std::span<const int> givens) const {
    if (givens.size() != static_cast<std::size_t>(_cellCount)) {
        throw std::invalid_argument("LineSearch::Start: " + std::to_string(givens.size()) +
                                    " numbers for a board of " + std::to_string(_cellCount) +
                                    " cells");
    }
    // The state starts as an empty board, with every number unused and every line lacking the full
    // sum, because Assign only subtracts from these totals.
    State state;
    for (int v = 1; v <= _cellCount; ++v) {
        state.Unused |= Bit(v);
    }
    for (std::size_t line = 0; line < _lines.size(); ++line) {
        state.Remaining[line] = static_cast<std::int16_t>(_magicSum);
        state.Free[line] = static_cast<std::uint8_t>(_size);
    }
    state.FreeCells = _cellCount;
    for (int cell = 0; cell < _cellCount; ++cell) {
        const int number = givens[static_cast<std::size_t>(cell)];
        if (number == 0) {
            continue;
        }
        // The range is tested before Bit shifts by the number. A repeated given is caught because
        // Assign already cleared its bit in Unused.
        if (number < 1 || number > _cellCount || (state.Unused & Bit(number)) == 0) {
            return std::nullopt;
        }
        Assign(state, cell, number);
    }
    // Only overshot lines and full lines off the sum are rejected here. A row 9, 6, 0 on a 3x3
    // board has 0 remaining with one empty cell and passes; its line mask then comes out empty and
    // Propagate reports the contradiction.
    for (std::size_t line = 0; line < _lines.size(); ++line) {
        if (state.Remaining[line] < 0 || (state.Free[line] == 0 && state.Remaining[line] != 0)) {
            return std::nullopt;
        }
    }
    return state;
}

// Checks nothing: the cell must be empty and the number unused, or the counters drift apart from
// the board. Cells, Unused, FreeCells and the line totals must change together, since propagation
// relies on there being as many unused numbers as empty cells.
void LineSearch::Assign(State& state, int cell, int number) const {
    const auto index = static_cast<std::size_t>(cell);
    state.Cells[index] = static_cast<std::uint8_t>(number);
    state.Unused &= ~Bit(number);
    --state.FreeCells;
    for (int i = 0; i < _cellLineCount[index]; ++i) {
        const auto line = static_cast<std::size_t>(_cellLines[index][static_cast<std::size_t>(i)]);
        state.Remaining[line] = static_cast<std::int16_t>(state.Remaining[line] - number);
        --state.Free[line];
    }
}

void LineSearch::ComputeLineMasks(const State& state, std::array<Mask, MaxLines>& masks) const {
    // The unused numbers in ascending order, and the sums of the j smallest (low) and the j
    // largest (high) of them, for the bounds of lines with more than three empty cells.
    std::array<int, MaxCells> values{};
    std::array<int, MaxCells + 1> low{};
    std::array<int, MaxCells + 1> high{};
    std::array<int, MaxCells + 1> rank{};
    int count = 0;
    // Subtracting one and masking clears the lowest set bit, so the numbers come out in ascending
    // order, as the prefix sums below require.
    for (Mask rest = state.Unused; rest != 0; rest &= rest - 1) {
        const int v = Lowest(rest);
        rank[static_cast<std::size_t>(v)] = count;
        values[static_cast<std::size_t>(count++)] = v;
    }
    // With 2, 5, 7 and 9 unused, low becomes 0, 2, 7, 14, 23 and high becomes 0, 9, 16, 21, 23.
    for (int j = 1; j <= count; ++j) {
        low[static_cast<std::size_t>(j)] =
            low[static_cast<std::size_t>(j - 1)] + values[static_cast<std::size_t>(j - 1)];
        high[static_cast<std::size_t>(j)] =
            high[static_cast<std::size_t>(j - 1)] + values[static_cast<std::size_t>(count - j)];
    }

    // How many pairs of distinct unused numbers add up to each sum, for lines with three
    // empty cells; computed only when such a line exists.
    std::array<std::uint8_t, 2 * MaxCells + 1> pairs{};
    bool pairsReady = false;

    for (std::size_t line = 0; line < _lines.size(); ++line) {
        const int empty = state.Free[line];
        const int remaining = state.Remaining[line];
        // A full line keeps an empty mask, which does no harm because Candidates is asked only
        // about empty cells.
        Mask mask = 0;
        if (empty == 1) {
            if (remaining >= 1 && remaining <= _cellCount) {
                mask = state.Unused & Bit(remaining);
            }
        } else if (empty == 2) {
            for (int i = 0; i < count; ++i) {
                const int a = values[static_cast<std::size_t>(i)];
                const int b = remaining - a;
                // The partner must differ from a: with 10 remaining and 1, 5 and 9 unused, 1 and 9
                // qualify but 5 would need itself twice.
                if (b != a && b >= 1 && b <= _cellCount && (state.Unused & Bit(b)) != 0) {
                    mask |= Bit(a);
                }
            }
        } else if (empty == 3) {
            if (!pairsReady) {
                for (int i = 0; i < count; ++i) {
                    for (int j = i + 1; j < count; ++j) {
                        ++pairs[static_cast<std::size_t>(values[static_cast<std::size_t>(i)] +
                                                         values[static_cast<std::size_t>(j)])];
                    }
                }
                pairsReady = true;
            }
            for (int i = 0; i < count; ++i) {
                const int a = values[static_cast<std::size_t>(i)];
                const int rest = remaining - a;
                // The smallest pair of distinct numbers is 1 + 2 = 3, and the upper limit keeps
                // the index inside pairs.
                if (rest < 3 || rest > 2 * _cellCount) {
                    continue;
                }
                // Pairs for rest that use a itself do not count.
                const int partner = rest - a;
                const bool usesA = partner != a && partner >= 1 && partner <= _cellCount &&
                                   (state.Unused & Bit(partner)) != 0;
                // At most one pair adding up to rest can contain a, so one is discounted. With 1,
                // 2, 3 and 6 unused and 8 remaining, a = 1 leaves 7, whose only pair is 1 + 6, so
                // 1 is refused.
                if (pairs[static_cast<std::size_t>(rest)] > (usesA ? 1 : 0)) {
                    mask |= Bit(a);
                }
            }
        } else if (empty > 3) {
            const int others = empty - 1;
            for (int i = 0; i < count; ++i) {
                const int a = values[static_cast<std::size_t>(i)];
                const int r = rank[static_cast<std::size_t>(a)];
                // When a is itself among the smallest others, the next number takes its place,
                // which is the sum of the empty smallest minus a. With 2, 5, 7, 9 and 11 unused
                // and four empty cells, a = 5 gives 23 - 5 = 18, that is 2 + 7 + 9. The largest
                // sum works the same way from the other end.
                const int least = r < others ? low[static_cast<std::size_t>(empty)] - a
                                             : low[static_cast<std::size_t>(others)];
                const int most = r >= count - others ? high[static_cast<std::size_t>(empty)] - a
                                                     : high[static_cast<std::size_t>(others)];
                const int rest = remaining - a;
                // A necessary test, not an exact one: in that example a rest of 19 lies within
                // 18..27 and passes, though no three of 2, 7, 9 and 11 make 19. It never drops a
                // number that could fit.
                if (rest >= least && rest <= most) {
                    mask |= Bit(a);
                }
            }
        }
        masks[line] = mask;
    }
}

LineSearch::Mask LineSearch::Candidates(const State& state, const std::array<Mask, MaxLines>& masks,
                                        int cell) const {
    const auto index = static_cast<std::size_t>(cell);
    // The masks must come from this same state; after an Assign they are out of date. A cell on no
    // line keeps every unused number.
    Mask candidates = state.Unused;
    for (int i = 0; i < _cellLineCount[index]; ++i) {
        candidates &=
            masks[static_cast<std::size_t>(_cellLines[index][static_cast<std::size_t>(i)])];
    }
    return candidates;
}

bool LineSearch::Propagate(State& state, int& branchCell, Mask& branchMask) const {
    std::array<Mask, MaxLines> masks{};
    std::array<Mask, MaxCells> candidates{};
    // Each pass places at most one number and then recomputes the masks, because a placement can
    // narrow the candidates of other cells.
    while (state.FreeCells > 0) {
        ComputeLineMasks(state, masks);
        Mask once = 0;
        Mask twice = 0;
        int best = -1;
        int bestCount = MaxCells + 1;
        int forcedCell = -1;
        for (int cell = 0; cell < _cellCount; ++cell) {
            if (state.Cells[static_cast<std::size_t>(cell)] != 0) {
                continue;
            }
            const Mask mask = Candidates(state, masks, cell);
            const int count = std::popcount(mask);
            if (count == 0) {
                return false;
            }
            if (count == 1) {
                // Leaving the scan early makes once, twice and best incomplete, so the forced cell
                // has to be handled before any of them is read.
                forcedCell = cell;
                candidates[static_cast<std::size_t>(cell)] = mask;
                break;
            }
            candidates[static_cast<std::size_t>(cell)] = mask;
            // The order of these two updates matters: twice must see once as it was before this
            // cell. Cells with {1, 2}, {1, 2} and {1, 2, 3} give once = {1, 2, 3} and twice = {1,
            // 2}, so 3 has a single place.
            twice |= once & mask;
            once |= mask;
            // The strict comparison keeps the first cell on a tie, which makes the branching order
            // repeatable.
            if (count < bestCount) {
                best = cell;
                bestCount = count;
            }
        }
        if (forcedCell >= 0) {
            Assign(state, forcedCell, Lowest(candidates[static_cast<std::size_t>(forcedCell)]));
            continue;
        }
        // Every unused number must land in some empty cell, since there are as many of each.
        if (once != state.Unused) {
            return false;
        }
        const Mask singles = once & ~twice;
        if (singles != 0) {
            const int number = Lowest(singles);
            for (int cell = 0; cell < _cellCount; ++cell) {
                if (state.Cells[static_cast<std::size_t>(cell)] == 0 &&
                    (candidates[static_cast<std::size_t>(cell)] & Bit(number)) != 0) {
                    Assign(state, cell, number);
                    break;
                }
            }
            continue;
        }
        // The outputs are written only here, so a caller must check FreeCells before using them.
        // Every empty cell has at least two candidates at this point, so best is set.
        branchCell = best;
        branchMask = candidates[static_cast<std::size_t>(best)];
        return true;
    }
    return true;
}

void LineSearch::Search(const State& start, SearchRun& run) const {
    // The limit is tested before the budget, so a run that has found enough completions is not
    // also marked as exhausted.
    if (run.Count >= run.Limit || run.BudgetExhausted) {
        return;
    }
    // With a budget of 100, the 101st call sets the flag, while a search that ends at exactly 100
    // nodes leaves it clear. Once it is set, Count is only a lower bound.
    if (run.NodeBudget != 0 && run.Nodes >= run.NodeBudget) {
        run.BudgetExhausted = true;
        return;
    }
    ++run.Nodes;
    // Propagate changes its argument, so it works on a copy and the caller's state stays as it
    // was.
    State state = start;
    int branchCell = -1;
    Mask branchMask = 0;
    if (!Propagate(state, branchCell, branchMask)) {
        return;
    }
    if (state.FreeCells == 0) {
        ++run.Count;
        if (run.Completions != nullptr) {
            // Cells has room for 25 entries whatever the size, so only the first _cellCount are
            // copied.
            run.Completions->emplace_back(state.Cells.begin(), state.Cells.begin() + _cellCount);
        }
        return;
    }
    auto tryNumber = [&](int number) {
        // Each number starts from the same propagated state, so nothing placed under one try leaks
        // into the next. Every level fills at least one more cell, which bounds the recursion
        // depth.
        State next = state;
        Assign(next, branchCell, number);
        Search(next, run);
    };
    if (run.ValueOrder.empty()) {
        for (Mask rest = branchMask; rest != 0 && run.Count < run.Limit && !run.BudgetExhausted;
             rest &= rest - 1) {
            tryNumber(Lowest(rest));
        }
    } else {
        // Numbers absent from ValueOrder are not tried, so a complete count needs all of 1..n² in
        // it. They are not range-checked before the shift here.
        for (int number : run.ValueOrder) {
            if (run.Count >= run.Limit || run.BudgetExhausted) {
                break;
            }
            if ((branchMask & Bit(number)) != 0) {
                tryNumber(number);
            }
        }
    }
}

}  // namespace quendle::core_game::solver
