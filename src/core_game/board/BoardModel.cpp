/*
 * Keeps the cells of one number puzzle and applies the player's moves to them. A level string is
 * loaded into the cells, then taps, arrow moves and the OK key move `_selected`, and typed digits
 * go to that cell. When no editable cell is empty, the OK key starts the check wave, and
 * `CheckGrid` gives the result after the caller has waited. Highlight changes in play go through
 * `SetState`, which tells the listener; number changes and loading do not, so the caller has to
 * redraw after those.
 */
#include "core_game/board/BoardModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "core_game/levels/LevelParser.h"

namespace quendle::core_game::board {
namespace {

// Largest whole side whose square fits into `cellCount`: 9 gives 3, and so does 10. The loops
// correct a floating-point root that was truncated or rounded to a neighbouring integer.
int SideOf(int cellCount) {
    int side = static_cast<int>(std::sqrt(static_cast<double>(cellCount)));
    while (side * side > cellCount) {
        --side;
    }
    while ((side + 1) * (side + 1) <= cellCount) {
        ++side;
    }
    return side;
}

}  // namespace

BoardModel::BoardModel(std::vector<int> animationPriorities) {
    _cells.resize(animationPriorities.size());
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        _cells[i].Id = static_cast<int>(i);
        _cells[i].AnimationPriority = animationPriorities[i];
    }
}

void BoardModel::InitForGameScreen(std::string_view level, int size) {
    // Loading comes first because it can throw; the previous size then stays together with the
    // previous cells.
    Load(level, false);
    _size = size;
}

void BoardModel::InitForWinScreen(std::string_view level) {
    Load(level, true);
}

void BoardModel::Load(std::string_view level, bool forWinScreen) {
    const auto tokens = levels::LevelParser::SplitTokens(level);
    if (tokens.size() < _cells.size()) {
        throw std::out_of_range("Level \"" + std::string(level) + "\" has " +
                                std::to_string(tokens.size()) + " tokens; the board has " +
                                std::to_string(_cells.size()) + " cells");
    }
    // Every token a cell reads is parsed before any cell changes, so a bad level leaves the
    // board as it was.
    std::vector<levels::LevelCell> parsed;
    parsed.reserve(_cells.size());
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        auto cell = levels::LevelParser::ParseToken(tokens[i]);
        if (!cell) {
            throw std::invalid_argument("Level \"" + std::string(level) + "\", token " +
                                        std::to_string(i + 1) + ": " + cell.Error().Reason);
        }
        parsed.push_back(cell.Value());
    }
    _selected.reset();
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        BoardCell& cell = _cells[i];
        // Written directly, not through `SetState`, so the listener hears nothing of the reset.
        cell.State = CellState::Deselected;
        cell.Editable = parsed[i].Editable && !forWinScreen;
        if (cell.Editable) {
            cell.Value = BoardCell::UndefinedValue;
            cell.HiddenValue = parsed[i].Number;
        } else {
            cell.Value = parsed[i].Number;
            cell.HiddenValue = 0;
        }
    }
}

void BoardModel::OnCellClick(int id) {
    // An id outside the board throws std::out_of_range here, a negative one too, as it becomes a
    // huge index.
    const BoardCell& cell = Cell(id);
    if (!cell.Editable) {
        return;
    }
    // A second tap on the selected cell reports no change. A cell left Wrong or Correct by a check
    // can be selected again.
    if (cell.State != CellState::Selected) {
        _selected = id;
        SetState(id, CellState::Selected, 0.0f);
    }
    UnselectOtherCells();
}

void BoardModel::UnselectOtherCells() {
    for (const BoardCell& cell : _cells) {
        // An empty `_selected` differs from every id, so without a selection all Selected cells
        // are cleared. Wrong and Correct highlights are kept.
        if (cell.Editable && cell.State == CellState::Selected && _selected != cell.Id) {
            SetState(cell.Id, CellState::Deselected, 0.0f);
        }
    }
}

std::optional<int> BoardModel::GetNextEmptyCell() const {
    const int count = CellCount();
    // With 9 cells and cell 7 selected the walk is 8, 0, 1 and so on up to 7. An empty board skips
    // the loop, so the remainder is never taken by zero.
    const int start = _selected ? *_selected + 1 : 0;
    for (int step = 0; step < count; ++step) {
        const BoardCell& cell = _cells[static_cast<std::size_t>((start + step) % count)];
        if (cell.Editable && !cell.HasValue()) {
            return cell.Id;
        }
    }
    return std::nullopt;
}

bool BoardModel::TrySelectNextEmptyCell() {
    const auto next = GetNextEmptyCell();
    if (!next) {
        return false;
    }
    // Set before `UnselectOtherCells`, which spares only this id. If the sole empty cell is
    // already selected, the listener still gets a Selected to Selected change.
    _selected = *next;
    SetState(*next, CellState::Selected, 0.0f);
    UnselectOtherCells();
    return true;
}

bool BoardModel::NextStep() {
    if (TrySelectNextEmptyCell()) {
        return false;
    }
    AnimateCheckCells();
    return true;
}

void BoardModel::AnimateCheckCells() {
    for (const BoardCell& cell : _cells) {
        // The delay only travels to the listener: priority 4 gives 0.4 s, but the model's state
        // changes at once. `_selected` stays set until `CheckGrid`.
        const float delay = static_cast<float>(cell.AnimationPriority) * AnimationCellShiftDelay;
        const bool wrong = cell.Editable && cell.Value != cell.HiddenValue;
        SetState(cell.Id, wrong ? CellState::Wrong : CellState::Correct, delay);
    }
}

int BoardModel::GetMaxCellAnimationPriority() const {
    int max = 0;
    for (const BoardCell& cell : _cells) {
        max = std::max(max, cell.AnimationPriority);
    }
    return max;
}

float BoardModel::CheckDuration() const {
    // With a highest priority of 4 this is 0.4 + 0.5 = 0.9 s.
    return static_cast<float>(GetMaxCellAnimationPriority()) * AnimationCellShiftDelay +
           DelayAfterCheckWave;
}

bool BoardModel::CheckGrid() {
    _selected.reset();
    UnselectOtherCells();
    // Compares the numbers themselves, not the Wrong and Correct states, so a change made during
    // the wave counts. A board without editable cells passes.
    return std::all_of(_cells.begin(), _cells.end(), [](const BoardCell& cell) {
        return !cell.Editable || cell.Value == cell.HiddenValue;
    });
}

int BoardModel::GetCountDigitsInCell(int value) {
    if (value == BoardCell::UndefinedValue) {
        return 0;
    }
    // Starts at 1 so that 0 counts as one digit; 42 leaves 4 after the first division, which adds
    // the second.
    int digits = 1;
    for (long long rest = std::llabs(value) / 10; rest > 0; rest /= 10) {
        ++digits;
    }
    return digits;
}

int BoardModel::ApplyDigit(int size, int value, int digit) {
    const int digits = GetCountDigitsInCell(value);
    // On 4x4, typing 1, 2, 5 gives 1, then 12, then 5. A leading 0 counts as a digit but adds
    // nothing: 0 then 5 gives 5, and the next digit is appended to that.
    const bool startOver =
        (size == Size3x3 && digits == 1) || ((size == Size4x4 || size == Size5x5) && digits == 2);
    if (startOver || value == BoardCell::UndefinedValue) {
        return digit;
    }
    return value * MultiplierForTwoDigitNumber + digit;
}

bool BoardModel::TypeDigit(int digit) {
    if (!_selected) {
        return false;
    }
    // No check of `Editable` is needed: only editable cells are ever put into `_selected`. True is
    // returned even when the digit equals the number already held.
    BoardCell& cell = _cells[static_cast<std::size_t>(*_selected)];
    cell.Value = ApplyDigit(_size, cell.Value, digit);
    return true;
}

bool BoardModel::ClearSelectedCell() {
    if (!_selected) {
        return false;
    }
    _cells[static_cast<std::size_t>(*_selected)].Value = BoardCell::UndefinedValue;
    return true;
}

std::optional<int> BoardModel::SetCellValue(int id, int value) {
    // Throws std::out_of_range for an id outside the board. For an editable cell that was empty
    // the result is `UndefinedValue`, which is distinct from the empty optional of a given cell.
    BoardCell& cell = _cells.at(static_cast<std::size_t>(id));
    if (!cell.Editable) {
        return std::nullopt;
    }
    return std::exchange(cell.Value, value);
}

std::vector<int> BoardModel::Values() const {
    std::vector<int> values;
    values.reserve(_cells.size());
    for (const BoardCell& cell : _cells) {
        values.push_back(cell.Value);
    }
    return values;
}

// Leaves no empty editable cell as long as the hidden numbers are not `UndefinedValue`, so the
// next `NextStep` starts the check wave.
void BoardModel::CheatCompleteNumbers() {
    for (BoardCell& cell : _cells) {
        if (cell.Editable) {
            cell.Value = cell.HiddenValue;
        }
    }
}

bool BoardModel::MoveSelection(Direction direction) {
    std::optional<int> target;
    if (!_selected) {
        for (const BoardCell& cell : _cells) {
            if (cell.Editable) {
                target = cell.Id;
                break;
            }
        }
    } else {
        // Derived from the cell count, so it does not depend on `_size`. It divides below and must
        // be at least 1.
        const int side = std::max(1, SideOf(CellCount()));
        const int row = *_selected / side;
        const int column = *_selected % side;
        // Lexicographic: distance across the direction, then along it, then list order.
        std::tuple<int, int, int> best{};
        for (const BoardCell& cell : _cells) {
            if (!cell.Editable || cell.Id == *_selected) {
                continue;
            }
            const int dRow = cell.Id / side - row;
            const int dColumn = cell.Id % side - column;
            int along = 0;
            int across = 0;
            switch (direction) {
                // Rows grow downwards and columns to the right, so Up and Left negate the
                // difference to make `along` positive ahead of the selection.
                case Direction::Up:
                    along = -dRow, across = std::abs(dColumn);
                    break;
                case Direction::Down:
                    along = dRow, across = std::abs(dColumn);
                    break;
                case Direction::Left:
                    along = -dColumn, across = std::abs(dRow);
                    break;
                case Direction::Right:
                    along = dColumn, across = std::abs(dRow);
                    break;
            }
            // Drops cells behind the selection and those level with it, so a move never wraps
            // around the edge.
            if (along <= 0) {
                continue;
            }
            // On 3x3 from cell 4 going right, cell 5 scores (0, 1, 5) and beats cell 2 with (1, 1,
            // 2). If 5 is given, cells 2 and 8 tie up to the id and 2 wins.
            const std::tuple<int, int, int> score{across, along, cell.Id};
            // The first candidate is taken without comparing, because the initial zeros in `best`
            // would beat any real score.
            if (!target || score < best) {
                best = score;
                target = cell.Id;
            }
        }
    }
    if (!target) {
        return false;
    }
    OnCellClick(*target);
    return true;
}

void BoardModel::SetState(int id, CellState state, float delay) {
    BoardCell& cell = _cells[static_cast<std::size_t>(id)];
    // Built before the state is overwritten so that it carries the old one. The listener runs last
    // and sees the new state if it reads the model.
    const CellStateChange change{id, cell.State, state, delay};
    cell.State = state;
    if (_stateListener) {
        _stateListener(change);
    }
}

}  // namespace quendle::core_game::board
