/*
 * Builds gauges around a square board's card and keeps them showing the board's line sums.
 * UseGaugeTemplate has to store a gauge layout before Follow, which removes earlier gauges, places
 * new ones from the grid's geometry and subscribes Refresh to the grid's value changes. Refresh
 * matches sums to gauges purely by position, so the order in which Follow adds gauges and the
 * order in which Refresh lists sums must stay the same.
 */
#include "core_game/board/LineSumGauges.h"

#include <stdexcept>
#include <string>

#include "core_game/board/LineSums.h"
#include "engine/scene/Scene.h"
#include "engine/ui/GridLayoutGroup.h"

namespace quendle::core_game::board {

void LineSumGauges::DescribeLayout(engine::layout::ComponentType<LineSumGauges>& type) {
    type.Reference("gaugeTemplate", &LineSumGauges::gaugeTemplate)
        .Field("sideGap", &LineSumGauges::sideGap);
}

void LineSumGauges::UseGaugeTemplate(const engine::layout::ScreenLayout& screenLayout,
                                     const engine::scene::Node& screenRoot) {
    if (!gaugeTemplate) {
        return;
    }
    if (!gaugeTemplate->IsDescendantOf(screenRoot)) {
        throw std::logic_error("LineSumGauges on \"" + GetNode().Path() +
                               "\": its gauge template is not in \"" + screenRoot.Path() + "\"");
    }
    // Part takes the path relative to the screen's root; the + 1 skips the separator. For a root
    // "Screen" and a template "Screen/Card/Gauge", substr(7) leaves "Card/Gauge".
    _gaugeLayout = screenLayout.Part(gaugeTemplate->Path().substr(screenRoot.Path().size() + 1));
}

void LineSumGauges::Follow(Grid& grid, int groupSum) {
    if (!_gaugeLayout) {
        throw std::logic_error("LineSumGauges on \"" + GetNode().Path() + "\": no gauge layout");
    }
    const auto* group = grid.GetNode().GetComponent<engine::ui::GridLayoutGroup>();
    if (group == nullptr || group->ColumnCount() < 1) {
        throw std::logic_error("LineSumGauges on \"" + GetNode().Path() +
                               "\": the grid has no GridLayoutGroup with a column count");
    }
    engine::scene::Scene* scene = GetScene();
    for (auto& gauge : _gauges) {
        if (gauge && scene != nullptr) {
            scene->Destroy(gauge->GetNode());
        }
    }
    _gauges.clear();

    // The board is square, so the column count serves as the row count too.
    const int size = group->ColumnCount();
    const engine::geometry::Vector2 card = GetNode().Transform().SizeDelta();
    const engine::geometry::Vector2 cell = group->CellSize();
    const engine::geometry::Vector2 spacing = group->Spacing();
    // Half of what cells and gaps leave free: a card 320 wide with four cells of 70 and gaps of 8
    // has 320 - (280 + 24) = 16 to spare, so left is 8.
    const float left = (card.x - (size * cell.x + (size - 1) * spacing.x)) / 2;
    const float top = (card.y - (size * cell.y + (size - 1) * spacing.y)) / 2;
    const float right = card.x + sideGap;
    // The middle of the card's margin below the cells (as wide as the one above them).
    const float below = card.y - top / 2;
    // Each gauge's pivot is the point of it nearest its line: the middle of its left edge beside
    // a row, its centre below a column, the middle of the edge facing the card beside a corner.
    for (int row = 0; row < size; ++row) {
        // Rows run downwards: with top 8, cells 70 high and gaps of 8, the centre of row 1 is at 8
        // + 78 + 35 = 121.
        AddGauge("Row" + std::to_string(row), {0, 0.5F},
                 {right, top + row * (cell.y + spacing.y) + cell.y / 2});
    }
    for (int column = 0; column < size; ++column) {
        AddGauge("Column" + std::to_string(column), {0.5F, 0.5F},
                 {left + column * (cell.x + spacing.x) + cell.x / 2, below});
    }
    AddGauge("Diagonal", {0, 0.5F}, {right, below});
    AddGauge("AntiDiagonal", {1, 0.5F}, {-sideGap, below});

    // Refresh reads the grid and the group sum, so both are set before it is subscribed and
    // called. The direct call shows the current sums without waiting for a first change.
    _grid = engine::scene::Ref<Grid>(&grid);
    _groupSum = groupSum;
    _valuesChanged = grid.OnValuesChanged.SubscribeScoped([this] { Refresh(); });
    Refresh();
}

void LineSumGauges::AddGauge(const std::string& name, engine::geometry::Vector2 pivot,
                             engine::geometry::Vector2 at) {
    std::unique_ptr<engine::scene::Node> node = _gaugeLayout->Build();
    auto* gauge = node->GetComponent<LineSumGauge>();
    if (gauge == nullptr) {
        throw std::logic_error("LineSumGauges on \"" + GetNode().Path() + "\": the layout \"" +
                               _gaugeLayout->Key() + "\" has no LineSumGauge at its root");
    }
    node->SetName(name);
    node->SetActive(true);
    auto& rect = node->Transform();
    // The size from the layout is read before the rect is changed and handed back to SetFixed, so
    // placing a gauge does not resize it.
    const engine::geometry::Vector2 size = rect.SizeDelta();
    rect.SetPivot(pivot);
    rect.SetFixed({0, 0}, at, size);
    GetNode().AddChild(std::move(node));
    _gauges.emplace_back(gauge);
}

void LineSumGauges::Refresh() {
    const BoardModel* model = _grid ? _grid->Model() : nullptr;
    if (model == nullptr) {
        return;
    }
    const LineSums sums = LineSums::Of(*model);
    // The order of Follow's AddGauge calls: for a board of size 4, indexes 0 to 3 are the rows, 4
    // to 7 the columns, 8 the diagonal and 9 the anti-diagonal.
    std::vector<int> values = sums.rows;
    values.insert(values.end(), sums.columns.begin(), sums.columns.end());
    values.push_back(sums.diagonal);
    values.push_back(sums.antiDiagonal);
    for (std::size_t i = 0; i < values.size() && i < _gauges.size(); ++i) {
        if (_gauges[i]) {
            _gauges[i]->Show(values[i], LineSumStateOf(values[i], _groupSum));
        }
    }
}

}  // namespace quendle::core_game::board
