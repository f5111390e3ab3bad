/*
 * Arranges children one after another along a main axis, x for a row or y for a column, with one
 * routine for both. ArrangeChildren measures the children, optionally resizes its own node to hold
 * them, optionally shares the space equally, and then places them from a running position.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/scene/Node.h"

namespace quendle::engine::ui {

using geometry::Along;
using geometry::Rect;
using geometry::Vector2;

void HorizontalLayoutGroup::SetSpacing(float spacing) {
    SetLayoutValue(_spacing, spacing);
}

void HorizontalLayoutGroup::SetControlChildSize(bool width, bool height) {
    // Width and height are stored as main and cross size, so for a column the two flags swap
    // places.
    _controlMainSize = _axis == 0 ? width : height;
    _controlCrossSize = _axis == 0 ? height : width;
    LayoutChanged();
}

void HorizontalLayoutGroup::SetFitContent(bool fit) {
    SetLayoutValue(_fitContent, fit);
}

void HorizontalLayoutGroup::ArrangeChildren(scene::Node& node) {
    const std::vector<scene::Node*> children = LayoutChildren(node);
    const int main = _axis;
    const int cross = 1 - _axis;
    const Padding& pad = GetPadding();
    const float padMain = main == 0 ? pad.left + pad.right : pad.top + pad.bottom;
    const float gaps = children.empty() ? 0.0F : _spacing * static_cast<float>(children.size() - 1);

    std::vector<Vector2> sizes;
    float total = gaps;
    for (scene::Node* child : children) {
        sizes.push_back(ChildSize(*child));
        total += Along(sizes.back(), main);
    }
    // Fitting is skipped when children are sized from the group, as each size would then depend on
    // the other. Children of 100 and 50 with spacing 10 and padding 20 need 180; a node now 150
    // long gets 30 added to its size delta.
    if (_fitContent && !_controlMainSize) {
        Vector2 sizeDelta = node.Transform().SizeDelta();
        const Vector2 current = node.Transform().LocalRect().Size();
        Along(sizeDelta, main) += (total + padMain) - Along(current, main);
        node.Transform().ResizeDuringLayout(sizeDelta);
    }
    // Read after the resize, so that the children are placed in the new rectangle.
    const Rect inner = InnerRect(node);
    const Vector2 innerSize = inner.Size();
    if (_controlMainSize && !children.empty()) {
        // With a length of 320, three children and spacing 10, each gets (320 - 20) / 3 = 100.
        const float each = (Along(innerSize, main) - gaps) / static_cast<float>(children.size());
        for (Vector2& s : sizes) {
            Along(s, main) = each;
        }
        // The row now fills the length, so alignment along the main axis shifts nothing.
        total = Along(innerSize, main);
    }
    const float mainFraction =
        main == 0 ? HorizontalFraction(ChildAlignment()) : VerticalFraction(ChildAlignment());
    const float crossFraction =
        main == 0 ? VerticalFraction(ChildAlignment()) : HorizontalFraction(ChildAlignment());
    float position =
        Along(inner.Position(), main) + (Along(innerSize, main) - total) * mainFraction;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Vector2 size = sizes[i];
        if (_controlCrossSize) {
            // A child filling the cross axis leaves no free space there, so the cross alignment
            // has no effect on it.
            Along(size, cross) = Along(innerSize, cross);
        }
        Vector2 topLeft;
        Along(topLeft, main) = position;
        Along(topLeft, cross) = Along(inner.Position(), cross) +
                                (Along(innerSize, cross) - Along(size, cross)) * crossFraction;
        Place(node, *children[i], topLeft, size);
        position += Along(size, main) + _spacing;
    }
}

}  // namespace quendle::engine::ui
