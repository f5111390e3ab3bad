#pragma once

#include <memory>
#include <vector>

#include "core_game/board/Grid.h"
#include "core_game/board/LineSumGauge.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/geometry/Vector2.h"
#include "engine/layout/ComponentType.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

namespace quendle::core_game::board {

/// The line-sum gauges of the board being played: one gauge per row beside its right end,
/// outside the board's card; one per column below it, in the card's empty margin under the
/// cells (the screen's controls lie close under the card); and one per diagonal beside the
/// corner it ends in, outside the card at the height of that margin (the diagonal from the
/// top-left beside the bottom-right corner, the other beside the bottom-left one).
///
/// The node carrying it covers the board's card exactly. Its gauges are built from one gauge
/// layout, the part of the screen's layout at `gaugeTemplate` (an inactive child never shown),
/// when a grid is followed: named "Row0"..., "Column0"..., "Diagonal" and "AntiDiagonal", placed
/// from the grid's GridLayoutGroup (its cells centred in the card), `sideGap` beside the card. They
/// show the grid's sums against the group sum after every change of the board's numbers. Main
/// thread only.
class LineSumGauges : public engine::scene::Component {
public:
    engine::scene::Ref<engine::scene::Node> gaugeTemplate;
    float sideGap = 4.0F;

    static void DescribeLayout(engine::layout::ComponentType<LineSumGauges>& type);

    /// The gauge layout: `gaugeTemplate` as a part of `screenLayout`, whose root `screenRoot` is.
    /// Throws std::logic_error for a template outside `screenRoot`, and as ScreenLayout::Part.
    void UseGaugeTemplate(const engine::layout::ScreenLayout& screenLayout,
                          const engine::scene::Node& screenRoot);
    /// Builds the gauges for `grid` (set up for a game) and shows its sums against `groupSum`
    /// from now on. Throws std::logic_error without a gauge layout, for a layout without a
    /// LineSumGauge at its root, or for a grid without a GridLayoutGroup.
    void Follow(Grid& grid, int groupSum);

    /// The gauges in order: rows, columns, the diagonal, the anti-diagonal.
    [[nodiscard]] const std::vector<engine::scene::Ref<LineSumGauge>>& Gauges() const {
        return _gauges;
    }

protected:
    void OnDestroy() override { _valuesChanged.Reset(); }

private:
    /// A gauge named `name` whose `pivot` (0..1 of its size) lies at `at` in this node.
    void AddGauge(const std::string& name, engine::geometry::Vector2 pivot,
                  engine::geometry::Vector2 at);
    void Refresh();

    std::shared_ptr<const engine::layout::ScreenLayout> _gaugeLayout;
    std::vector<engine::scene::Ref<LineSumGauge>> _gauges;
    engine::scene::Ref<Grid> _grid;
    int _groupSum = 0;
    engine::events::ScopedSubscription _valuesChanged;
};

}  // namespace quendle::core_game::board
