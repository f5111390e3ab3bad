#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core_game/board/BoardModel.h"
#include "core_game/board/Cell.h"
#include "core_game/board/Direction.h"
#include "core_game/board/EntryHistory.h"
#include "engine/async/CancellationSource.h"
#include "engine/async/Task.h"
#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/layout/ComponentType.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

namespace quendle::core_game::board {

/// One board on screen: owns the cells of one board size, selects them, moves the selection to
/// the next empty cell, checks the filled board and plays the check wave.
///
/// Its cells are made from one cell layout (SetCellLayout) at the first set-up, or given
/// (`cells`). The rules live in a `BoardModel` made from the cells at set-up; the grid turns the
/// model's highlight changes into cell fades and keeps the cells' numbers in step with it. The
/// check result is raised `BoardModel::CheckDuration()` seconds of game time after the wave starts,
/// unless the board is destroyed first. Main thread only.
class Grid : public engine::scene::Component {
public:
    static constexpr int Size3x3 = BoardModel::Size3x3;
    static constexpr int Size4x4 = BoardModel::Size4x4;
    static constexpr int Size5x5 = BoardModel::Size5x5;
    static constexpr char DigitSeparator = ',';
    static constexpr char EditableSign = '!';
    static constexpr float AnimationCellShiftDelay = BoardModel::AnimationCellShiftDelay;

    ~Grid() override;

    /// The cells in list order, which fixes their ids and token order: made by the grid from its
    /// cell layout, or set by code before the set-up.
    std::vector<engine::scene::Ref<Cell>> cells;
    /// Set in the layout: the cell the board's cells are copies of, an inactive child of the
    /// grid that is never shown; its screen hands it over as the cell layout.
    engine::scene::Ref<engine::scene::Node> cellTemplate;

    /// Raised when the check wave starts.
    engine::events::Event<> OnAnimateCells;
    /// Raised when a check finds every editable cell right.
    engine::events::Event<> OnCheckGridSuccess;
    /// Raised when a check finds a wrong cell.
    engine::events::Event<> OnCheckGridFail;
    /// Raised after the player changed a cell's number: a digit, a clear, a hint's fill, an
    /// undo or a redo.
    engine::events::Event<> OnValuesChanged;

    /// What a layout sets on a grid (registered as "Grid").
    static void DescribeLayout(engine::layout::ComponentType<Grid>& type) {
        type.Reference("cellTemplate", &Grid::cellTemplate);
    }

    /// The layout every cell is built from, its root carrying the Cell component. The first
    /// set-up of a grid without cells makes size x size of them, size being the column count
    /// of the GridLayoutGroup on the grid's node, which places them: as the grid's last
    /// children "Cell0" to "Cell<n-1>", row by row from the top-left, each active whatever the
    /// layout says, and each at row + column in the check wave (which sweeps diagonally from the
    /// top-left corner).
    void SetCellLayout(std::shared_ptr<const engine::layout::ScreenLayout> layout);
    /// Sets the cell layout to `cellTemplate` as a part of `screenLayout`, the layout whose
    /// root `screenRoot` is (the screen this grid was built in). Nothing changes for a grid
    /// without a template or with cells. Throws std::logic_error for a template outside
    /// `screenRoot`, and as ScreenLayout::Part.
    void UseCellTemplate(const engine::layout::ScreenLayout& screenLayout,
                         const engine::scene::Node& screenRoot);

    /// The cell receiving typed digits, or null.
    Cell* SelectedCell() const;
    /// The board size given to InitForGameScreen (0 before and on the win screen).
    int Size() const { return _model ? _model->Size() : 0; }
    /// True from the start of the check wave until its result is raised.
    bool IsChecking() const { return _checking; }
    /// The board's rules and state; null before set-up.
    const BoardModel* Model() const { return _model.get(); }

    /// Sets up a playable board from one level string and selects the first empty editable
    /// cell (a level without one is checked at once). Throws std::invalid_argument for a token
    /// that is not a number, std::out_of_range for a level with fewer tokens than cells, and
    /// std::logic_error when a cell reference of the layout is missing or cells are to be made
    /// without a GridLayoutGroup or from a layout without a Cell.
    void InitForGameScreen(std::string_view level, int size);
    /// Shows the solved board: every cell given, showing its solution; nothing is selected and
    /// no taps are handled. Throws as InitForGameScreen.
    void InitForWinScreen(std::string_view level);

    /// The OK key, as `BoardModel::NextStep`: selects the next empty cell, or starts the check
    /// when none is empty (the cells take their check states, then `OnAnimateCells` is raised).
    void NextStep();
    /// Fills every editable cell with its hidden number (the debug control).
    void CheatCompleteNumbers();

    /// Types a digit into the selected cell by the typing rules; false without a selection.
    bool TypeDigit(int digit);
    /// Empties the selected cell; false without a selection.
    bool ClearSelectedCell();
    /// Moves the selection to the nearest editable cell in `direction`; false when none.
    bool MoveSelection(Direction direction);

    /// Selects editable cell `id` as a tap does; false for a given cell or while checking.
    bool SelectCell(int id);
    /// Selects editable cell `id` and puts `value` into it, an entry as a typed one (a hint's
    /// fill); false for a given cell or while checking.
    bool FillCell(int id, int value);
    /// Takes back the latest entry of the level still in effect (a digit, a clear, a fill) and
    /// selects its cell; false when there is none or while checking, as taps are refused then.
    bool Undo();
    /// Puts back the latest undone entry and selects its cell; false when there is none, while
    /// checking, or after a new entry.
    bool Redo();
    bool CanUndo() const { return _history.CanUndo(); }
    bool CanRedo() const { return _history.CanRedo(); }
    /// Rings exactly the cells `cellIds` with the hint mark (none for an empty list).
    void MarkCells(const std::vector<int>& cellIds);

protected:
    void OnDestroy() override;

private:
    void MakeCells();
    void Setup(std::string_view level, bool forGame, int size);
    void OnGameFieldCellClick(int id);
    void TryFinishLevel();
    engine::async::Task<void> FinishAfter(float seconds, engine::async::CancellationToken token);
    void SyncValues();
    /// Records the change of the selected cell from `before` and tells the listeners.
    void EnteredSelected(int before);
    bool Apply(int id, int value);

    std::shared_ptr<const engine::layout::ScreenLayout> _cellLayout;
    std::unique_ptr<BoardModel> _model;
    std::vector<engine::events::ScopedSubscription> _cellTaps;
    EntryHistory _history;
    engine::async::CancellationSource _lifetime;
    bool _checking = false;
};

}  // namespace quendle::core_game::board
