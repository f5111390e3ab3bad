#pragma once

#include "engine/geometry/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace quendle::engine::ui {

/// Lays the children out in rows of equal cells, left to right and top to bottom:
/// `ColumnCount` cells per row (0: as many as fit), each `CellSize`, `Spacing` apart. The
/// block of cells sits in the padded rectangle by ChildAlignment.
class GridLayoutGroup : public LayoutGroup {
public:
    [[nodiscard]] geometry::Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(geometry::Vector2 size);
    [[nodiscard]] geometry::Vector2 Spacing() const { return _spacing; }
    void SetSpacing(geometry::Vector2 spacing);
    [[nodiscard]] int ColumnCount() const { return _columns; }
    void SetColumnCount(int columns);

    void ArrangeChildren(scene::Node& node) override;

private:
    geometry::Vector2 _cellSize{100.0F, 100.0F};
    geometry::Vector2 _spacing{};
    int _columns = 0;
};

}  // namespace quendle::engine::ui
