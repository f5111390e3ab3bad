#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quendle::core_game::solver {

// The propagation and search engine under MagicSquareSolver, DifficultyRater and the hints'
// HintFinder (not meant for use elsewhere). A board is n x n cells, 0 meaning empty; a "line" is
// any group of n cells that must add up to the magic sum (rows, columns, diagonals, and for the
// rater the groups the tutorial teaches). Numbers are kept as bit masks: bit v set means the number
// v.
//
// Propagation reasons about each line from its remaining sum r, its empty count k and the set
// of unused numbers U:
//   k = 1: the cell must take r;
//   k = 2: a cell may take a when r - a is another unused number;
//   k = 3: a cell may take a when r - a is the sum of two other unused numbers;
//   k > 3: a cell may take a when r - a lies between the sums of the k - 1 smallest and the
//          k - 1 largest unused numbers other than a.
// A cell's candidates are U narrowed by every line through it; a cell with one candidate and an
// unused number that fits only one cell are filled at once. Search branches on the empty cell
// with the fewest candidates.
class LineSearch {
public:
    static constexpr int MaxCells = 25;
    static constexpr int MaxLines = 14;
    static constexpr int MaxLinesPerCell = 4;
    using Mask = std::uint32_t;

    struct State {
        std::array<std::uint8_t, MaxCells> Cells{};
        std::array<std::int16_t, MaxLines> Remaining{};
        std::array<std::uint8_t, MaxLines> Free{};
        Mask Unused = 0;
        int FreeCells = 0;
    };

    // What one Search call is asked to do and what it found.
    struct SearchRun {
        int Limit = 2;
        std::uint64_t NodeBudget = 0;                          // 0: no budget
        std::span<const int> ValueOrder;                       // empty: ascending
        std::vector<std::vector<int>>* Completions = nullptr;  // null: count only
        int Count = 0;
        std::uint64_t Nodes = 0;
        bool BudgetExhausted = false;
    };

    // Throws std::invalid_argument for a size outside 3..5, more than MaxLines lines, a line of
    // the wrong length or a cell in more than MaxLinesPerCell lines.
    LineSearch(int size, std::vector<std::vector<int>> lines);

    // Rows, columns, the main diagonal and the anti-diagonal.
    static std::vector<std::vector<int>> MagicLines(int size);

    int Size() const { return _size; }
    int CellCount() const { return _cellCount; }
    int LineCount() const { return static_cast<int>(_lines.size()); }
    const std::vector<int>& LineCells(int line) const {
        return _lines[static_cast<std::size_t>(line)];
    }

    // None when the givens already contradict: a number outside 1..n², a repeated number, or a
    // line whose numbers exceed the sum. Throws std::invalid_argument on a wrong board length.
    std::optional<State> Start(std::span<const int> givens) const;

    void Assign(State& state, int cell, int number) const;

    // For every line: the numbers an empty cell of it may still take.
    void ComputeLineMasks(const State& state, std::array<Mask, MaxLines>& masks) const;

    Mask Candidates(const State& state, const std::array<Mask, MaxLines>& masks, int cell) const;

    // Fills every forced cell. False on a contradiction; otherwise, when empty cells remain,
    // branchCell is the one with the fewest candidates and branchMask its candidates.
    bool Propagate(State& state, int& branchCell, Mask& branchMask) const;

    // Depth-first count of the completions of state, up to run.Limit.
    void Search(const State& state, SearchRun& run) const;

private:
    int _size;
    int _cellCount;
    int _magicSum;
    std::vector<std::vector<int>> _lines;
    std::array<std::array<std::uint8_t, MaxLinesPerCell>, MaxCells> _cellLines{};
    std::array<std::uint8_t, MaxCells> _cellLineCount{};
};

}  // namespace quendle::core_game::solver
