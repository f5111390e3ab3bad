/*
 * Arranges a node's children in a grid of equal cells. The setters store values through
 * SetLayoutValue, and ArrangeChildren turns them into a column count, a row count and the size of
 * the whole block, aligns that block in the padded rectangle and places each child by its index.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace quendle::engine::ui {

using geometry::Rect;
using geometry::Vector2;

void GridLayoutGroup::SetCellSize(Vector2 size) {
    SetLayoutValue(_cellSize, size);
}

void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    SetLayoutValue(_spacing, spacing);
}

// Negative counts become 0, which means as many columns as fit.
void GridLayoutGroup::SetColumnCount(int columns) {
    SetLayoutValue(_columns, std::max(0, columns));
}

void GridLayoutGroup::ArrangeChildren(scene::Node& node) {
    const std::vector<scene::Node*> children = LayoutChildren(node);
    if (children.empty()) {
        return;
    }
    const Rect inner = InnerRect(node);
    int columns = _columns;
    if (columns == 0) {
        // One spacing is added to the width because n cells have only n - 1 gaps: width 320 with
        // cells of 100 and spacing 10 gives 330 / 110 = 3 columns. At least one column is kept
        // even when a cell is wider than the rectangle.
        columns = std::max(1, static_cast<int>(std::floor((inner.width + _spacing.x) /
                                                          (_cellSize.x + _spacing.x))));
    }
    const int count = static_cast<int>(children.size());
    // Unused columns are dropped so that a short single row is aligned by its real width.
    columns = std::min(columns, count);
    // Division rounded up: 7 children in 3 columns give 9 / 3 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    const Vector2 block{
        static_cast<float>(columns) * _cellSize.x + static_cast<float>(columns - 1) * _spacing.x,
        static_cast<float>(rows) * _cellSize.y + static_cast<float>(rows - 1) * _spacing.y};
    const Vector2 origin{inner.x + (inner.width - block.x) * HorizontalFraction(ChildAlignment()),
                         inner.y + (inner.height - block.y) * VerticalFraction(ChildAlignment())};
    for (int i = 0; i < count; ++i) {
        const int column = i % columns;
        const int row = i / columns;
        const Vector2 topLeft{origin.x + static_cast<float>(column) * (_cellSize.x + _spacing.x),
                              origin.y + static_cast<float>(row) * (_cellSize.y + _spacing.y)};
        Place(node, *children[static_cast<std::size_t>(i)], topLeft, _cellSize);
    }
}

}  // namespace quendle::engine::ui
