/*
 * Connects the rule model to the cells on screen. Set-up makes the cells if needed, builds a new
 * model from their wave priorities, listens to its highlight changes and copies its data into the
 * cells. Digits, clears, hint fills, undo and redo change the model first, and SyncValues then
 * carries the numbers to the cells. When the model's NextStep returns true, a timed wait begins,
 * and its end asks the model for the result. Cell ids are indexes into `cells`, so the list must
 * keep its order after set-up.
 */
#include "core_game/board/Grid.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/async/Delay.h"
#include "engine/async/Forget.h"
#include "engine/scene/Node.h"
#include "engine/ui/GridLayoutGroup.h"

namespace quendle::core_game::board {

// Cancels the wait NextStep may have started, because FinishAfter uses this grid's members once
// the wait ends.
Grid::~Grid() {
    _lifetime.Cancel();
}

void Grid::OnDestroy() {
    _lifetime.Cancel();
}

Cell* Grid::SelectedCell() const {
    if (!_model || !_model->SelectedCell()) {
        return nullptr;
    }
    return cells[static_cast<std::size_t>(*_model->SelectedCell())].Get();
}

void Grid::InitForGameScreen(std::string_view level, int size) {
    Setup(level, true, size);
}

void Grid::InitForWinScreen(std::string_view level) {
    Setup(level, false, 0);
}

void Grid::SetCellLayout(std::shared_ptr<const engine::layout::ScreenLayout> layout) {
    _cellLayout = std::move(layout);
}

void Grid::UseCellTemplate(const engine::layout::ScreenLayout& screenLayout,
                           const engine::scene::Node& screenRoot) {
    if (!cellTemplate || !cells.empty()) {
        return;
    }
    std::string path;
    // Climbs from the template to the screen root, putting each name in front: "Cell" inside
    // "Board" inside "Panel" gives "Panel/Board/Cell". The root's own name is left out, and
    // running out of parents means the template lies elsewhere.
    for (const engine::scene::Node* node = cellTemplate.Get(); node != &screenRoot;
         node = node->Parent()) {
        if (node == nullptr) {
            throw std::logic_error("Grid on \"" + GetNode().Path() +
                                   "\": its cell template is not in \"" + screenRoot.Path() + "\"");
        }
        path.insert(0, path.empty() ? node->Name() : node->Name() + "/");
    }
    SetCellLayout(screenLayout.Part(path));
}

void Grid::MakeCells() {
    const auto* group = GetNode().GetComponent<engine::ui::GridLayoutGroup>();
    if (group == nullptr || group->ColumnCount() < 1) {
        throw std::logic_error("Grid on \"" + GetNode().Path() +
                               "\": cells are made in a GridLayoutGroup with a column count");
    }
    const int size = group->ColumnCount();
    cells.reserve(static_cast<std::size_t>(size * size));
    for (int i = 0; i < size * size; ++i) {
        std::unique_ptr<engine::scene::Node> node = _cellLayout->Build();
        auto* cell = node->GetComponent<Cell>();
        if (cell == nullptr) {
            throw std::logic_error("Grid on \"" + GetNode().Path() + "\": the cell layout \"" +
                                   _cellLayout->Key() + "\" has no Cell at its root");
        }
        node->SetName("Cell" + std::to_string(i));
        node->SetActive(true);
        // With 3 columns, cell 5 is in row 1, column 2, and gets priority 3.
        cell->animationPriority = i / size + i % size;
        // The child list takes over the node here; `cell` stays usable because only the owning
        // pointer moves.
        GetNode().AddChild(std::move(node));
        cells.emplace_back(cell);
    }
}

void Grid::Setup(std::string_view level, bool forGame, int size) {
    // Cells are made once; later set-ups reuse them.
    if (cells.empty() && _cellLayout) {
        MakeCells();
    }
    std::vector<int> priorities;
    priorities.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The loops below dereference cells without a test, so a missing one has to stop the
        // set-up here.
        if (!cells[i]) {
            throw std::logic_error("Grid on \"" + GetNode().Path() + "\": cell " +
                                   std::to_string(i) + " is not set in the layout");
        }
        priorities.push_back(cells[i]->animationPriority);
    }
    // The model is filled before it replaces the old one, so a level that throws leaves the former
    // model and history in place.
    auto model = std::make_unique<BoardModel>(std::move(priorities));
    if (forGame) {
        model->InitForGameScreen(level, size);
    } else {
        model->InitForWinScreen(level);
    }
    _model = std::move(model);
    _history.Clear();
    MarkCells({});
    _model->SetStateListener([this](const CellStateChange& change) {
        if (Cell* cell = cells[static_cast<std::size_t>(change.CellId)].Get()) {
            cell->SetState(change.State, change.Delay);
        }
    });

    // Dropping the old subscriptions keeps a second set-up from handling one tap twice.
    _cellTaps.clear();
    for (const BoardCell& data : _model->Cells()) {
        Cell& cell = *cells[static_cast<std::size_t>(data.Id)];
        cell.Init(data.Id, data.Editable, data.Editable ? data.HiddenValue : data.Value);
        if (forGame && cell.button) {
            // Given cells are attached too; the handler ignores them.
            _cellTaps.push_back(cell.button->OnClick.SubscribeScoped(
                [this, id = data.Id] { OnGameFieldCellClick(id); }));
        }
    }
    // This comes last because it can change highlights at once, which needs the listener in place
    // and the cells initialised.
    if (forGame) {
        NextStep();
    }
}

void Grid::OnGameFieldCellClick(int id) {
    if (_model) {
        _model->OnCellClick(id);
    }
}

void Grid::NextStep() {
    if (!_model || !_model->NextStep()) {
        return;
    }
    // Set before the event, so its listeners already see the grid as checking.
    _checking = true;
    OnAnimateCells.Raise();
    engine::async::Forget(FinishAfter(_model->CheckDuration(), _lifetime.Token()), "Grid check");
}

engine::async::Task<void> Grid::FinishAfter(float seconds, engine::async::CancellationToken token) {
    co_await engine::async::Delay(static_cast<double>(seconds), token);
    TryFinishLevel();
}

void Grid::TryFinishLevel() {
    // Lowered before the result is raised, so a listener can select, fill or undo again straight
    // away.
    _checking = false;
    if (_model->CheckGrid()) {
        OnCheckGridSuccess.Raise();
    } else {
        OnCheckGridFail.Raise();
    }
}

void Grid::CheatCompleteNumbers() {
    if (_model) {
        _model->CheatCompleteNumbers();
        SyncValues();
        OnValuesChanged.Raise();
    }
}

bool Grid::TypeDigit(int digit) {
    if (!_model || !_model->SelectedCell()) {
        return false;
    }
    // The old number is read now because the model is about to overwrite it, and the history needs
    // both.
    const int before = _model->Cell(*_model->SelectedCell()).Value;
    if (!_model->TypeDigit(digit)) {
        return false;
    }
    EnteredSelected(before);
    return true;
}

bool Grid::ClearSelectedCell() {
    if (!_model || !_model->SelectedCell()) {
        return false;
    }
    const int before = _model->Cell(*_model->SelectedCell()).Value;
    if (!_model->ClearSelectedCell()) {
        return false;
    }
    EnteredSelected(before);
    return true;
}

void Grid::EnteredSelected(int before) {
    const int id = *_model->SelectedCell();
    const int after = _model->Cell(id).Value;
    SyncValues();
    // The model can accept an entry that leaves the number as it was; that is neither recorded nor
    // announced.
    if (before != after) {
        _history.Record(BoardEntry{id, before, after});
        OnValuesChanged.Raise();
    }
}

bool Grid::SelectCell(int id) {
    // The order matters: the id is checked against the range before it is used to look up a cell.
    if (!_model || _checking || id < 0 || id >= _model->CellCount() || !_model->Cell(id).Editable) {
        return false;
    }
    _model->OnCellClick(id);
    return true;
}

bool Grid::FillCell(int id, int value) {
    if (!SelectCell(id)) {
        return false;
    }
    const auto before = _model->SetCellValue(id, value);
    SyncValues();
    if (before && *before != value) {
        _history.Record(BoardEntry{id, *before, value});
        OnValuesChanged.Raise();
    }
    return true;
}

// Puts a number back for Undo and Redo without recording it, since a new record would drop the
// entries still open to redo. For an entry from 4 to 7, undo applies 4 and redo applies 7. The
// caller must have checked that there is a model.
bool Grid::Apply(int id, int value) {
    _model->OnCellClick(id);
    _model->SetCellValue(id, value);
    SyncValues();
    OnValuesChanged.Raise();
    return true;
}

bool Grid::Undo() {
    // Refusal has to come before the history is touched: taking an entry moves its cursor, which
    // would then disagree with the board.
    if (!_model || _checking) {
        return false;
    }
    const auto entry = _history.Undo();
    return entry && Apply(entry->CellId, entry->Before);
}

bool Grid::Redo() {
    if (!_model || _checking) {
        return false;
    }
    const auto entry = _history.Redo();
    return entry && Apply(entry->CellId, entry->After);
}

void Grid::MarkCells(const std::vector<int>& cellIds) {
    // Cells outside the list are visited too, so that they lose an earlier mark.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (Cell* cell = cells[i].Get()) {
            bool marked = false;
            for (int id : cellIds) {
                marked = marked || id == static_cast<int>(i);
            }
            cell->SetHintMark(marked);
        }
    }
}

bool Grid::MoveSelection(Direction direction) {
    return _model && _model->MoveSelection(direction);
}

void Grid::SyncValues() {
    for (const BoardCell& data : _model->Cells()) {
        Cell* cell = cells[static_cast<std::size_t>(data.Id)].Get();
        // Only cells whose number differs are written, so the other labels are not set again.
        if (cell != nullptr && cell->Value() != data.Value) {
            cell->SetValue(data.Value);
        }
    }
}

}  // namespace quendle::core_game::board
