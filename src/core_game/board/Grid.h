#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core_game/board/BoardModel.h"
#include "core_game/board/Cell.h"
#include "core_game/board/Direction.h"
#include "engine/async/CancellationSource.h"
#include "engine/async/Task.h"
#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quendle::core_game::board {

/// One board on screen: owns the cells of one board size, selects them, moves the selection to
/// the next empty cell, checks the filled board and plays the check wave.
///
/// The rules live in a `BoardModel` made from the cells at set-up; the grid turns the model's
/// highlight changes into cell fades and keeps the cells' numbers in step with it. The check
/// result is raised `BoardModel::CheckDuration()` seconds of game time after the wave starts,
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

    /// Set in the layout: the cells in list order, which fixes their ids and token order.
    std::vector<engine::scene::Ref<Cell>> cells;

    /// Raised when the check wave starts.
    engine::events::Event<> OnAnimateCells;
    /// Raised when a check finds every editable cell right.
    engine::events::Event<> OnCheckGridSuccess;
    /// Raised when a check finds a wrong cell.
    engine::events::Event<> OnCheckGridFail;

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
    /// std::logic_error when a cell reference of the layout is missing.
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

protected:
    void OnDestroy() override;

private:
    void Setup(std::string_view level, bool forGame, int size);
    void OnGameFieldCellClick(int id);
    void TryFinishLevel();
    engine::async::Task<void> FinishAfter(float seconds, engine::async::CancellationToken token);
    void SyncValues();

    std::unique_ptr<BoardModel> _model;
    std::vector<engine::events::ScopedSubscription> _cellTaps;
    engine::async::CancellationSource _lifetime;
    bool _checking = false;
};

}  // namespace quendle::core_game::board
