#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core_game/board/BoardCell.h"
#include "core_game/board/CellStateChange.h"
#include "core_game/board/Direction.h"

namespace quendle::core_game::board {

/// The rules of one board, without a screen: setting a board up from a level string, the
/// selection, the OK key's walk to the next empty cell, the typing rules, the check and its wave.
///
/// The board has a fixed number of cells (the view's cells, in list order); cell i takes token i
/// of a level string and sits at row i / size, column i % size. Every highlight change is
/// reported to the state listener, which the view turns into fades; the model itself keeps the
/// new state at once. Not thread-safe; one board per model.
class BoardModel {
public:
    static constexpr int Size3x3 = 3;
    static constexpr int Size4x4 = 4;
    static constexpr int Size5x5 = 5;
    static constexpr int MultiplierForTwoDigitNumber = 10;
    /// Seconds between two steps of the check wave.
    static constexpr float AnimationCellShiftDelay = 0.1f;
    /// Seconds from the last step of the check wave to the check result.
    static constexpr float DelayAfterCheckWave = 0.5f;

    using StateListener = std::function<void(const CellStateChange&)>;

    /// A board of `animationPriorities.size()` cells whose check wave reaches cell i after
    /// `animationPriorities[i]` steps.
    explicit BoardModel(std::vector<int> animationPriorities);

    /// Called for every highlight change, in the order the changes are made.
    void SetStateListener(StateListener listener) { _stateListener = std::move(listener); }

    /// Sets up a playable board: tokens with "!" are editable cells with that hidden number,
    /// the others are given. Nothing is selected afterwards (the view follows with `NextStep`).
    /// Throws std::invalid_argument when a token is not a number (the message names it) and
    /// std::out_of_range when the level has fewer tokens than the board has cells; tokens beyond
    /// the board's cells are ignored. `size` is the board size the view shows (3, 4 or 5).
    void InitForGameScreen(std::string_view level, int size);
    /// Sets up the solved board of the win screen: every cell given, showing its solution.
    /// Throws as `InitForGameScreen`. `Size` stays unset (0).
    void InitForWinScreen(std::string_view level);

    int Size() const { return _size; }
    int CellCount() const { return static_cast<int>(_cells.size()); }
    const std::vector<BoardCell>& Cells() const { return _cells; }
    const BoardCell& Cell(int id) const { return _cells.at(static_cast<std::size_t>(id)); }
    /// The cell that receives typed digits, if any.
    std::optional<int> SelectedCell() const { return _selected; }

    /// A tap on a cell: a given cell is ignored; an editable one becomes the selected cell.
    void OnCellClick(int id);
    /// The next editable empty cell after the selected one, wrapping around to the start of the
    /// list (so the selected cell itself is the last candidate); from the start when nothing is
    /// selected.
    std::optional<int> GetNextEmptyCell() const;
    /// The OK key: selects the next empty cell and returns false, or, when none is empty, starts
    /// the check wave and returns true: every cell turns Wrong (an editable cell whose number is
    /// not its hidden one) or Correct (every other cell) after AnimationPriority x 0.1 s. The
    /// caller then waits `CheckDuration()` seconds and calls `CheckGrid`.
    bool NextStep();
    /// The largest animation priority, at least 0.
    int GetMaxCellAnimationPriority() const;
    /// Seconds from the start of the check wave to the result.
    float CheckDuration() const;
    /// Clears the selection and tells whether every editable cell holds its hidden number.
    bool CheckGrid();

    /// The typing rule: the selected cell's number after digit `digit` (0..9) is typed. On 3x3
    /// every digit replaces the number; on 4x4 and 5x5 a digit appends to a one-digit number and
    /// starts over after two digits. Nothing happens without a selected cell; returns whether a
    /// cell changed.
    bool TypeDigit(int digit);
    /// Empties the selected cell (keeping the selection); false without a selected cell.
    bool ClearSelectedCell();
    /// Puts `value` (a number or `BoardCell::UndefinedValue`) into editable cell `id`, whatever
    /// is selected; returns the number it held, or none for a given cell.
    std::optional<int> SetCellValue(int id, int value);
    /// The numbers of the board in list order, `BoardCell::UndefinedValue` for an empty cell.
    std::vector<int> Values() const;
    /// Fills every editable cell with its hidden number; selection and highlights stay.
    void CheatCompleteNumbers();

    /// The editable cell nearest to the selected one in `direction`: the same row (or column)
    /// first, then the nearest line, then the nearest along; the first editable cell when nothing
    /// is selected. Selects it as a tap would; false when there is none.
    bool MoveSelection(Direction direction);

    /// Decimal digits of a cell number: 0 for an empty cell, 1 for 0..9, 2 for 10..99, ...
    static int GetCountDigitsInCell(int value);
    /// A cell's number after typing `digit` into it on a board of `size` (see `TypeDigit`).
    static int ApplyDigit(int size, int value, int digit);

private:
    void Load(std::string_view level, bool forWinScreen);
    /// Deselects every selected editable cell other than the selected one (all when none is).
    void UnselectOtherCells();
    /// Selects `GetNextEmptyCell()`; false when every editable cell holds a number.
    bool TrySelectNextEmptyCell();
    void AnimateCheckCells();
    void SetState(int id, CellState state, float delay);

    std::vector<BoardCell> _cells;
    std::optional<int> _selected;
    int _size = 0;
    StateListener _stateListener;
};

}  // namespace quendle::core_game::board
