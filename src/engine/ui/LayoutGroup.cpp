/*
 * Gives layout groups their common steps: a setter stores its value and marks the scene's layout
 * dirty, and the helpers choose the children, find the space inside the padding and write a
 * child's rect. Without a scene there is nothing to mark.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace quendle::engine::ui {

using geometry::Rect;
using geometry::Vector2;

void LayoutGroup::SetPadding(Padding padding) {
    SetLayoutValue(_padding, padding);
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    SetLayoutValue(_childAlignment, alignment);
}

void LayoutGroup::LayoutChanged() const {
    if (auto* owner = GetScene(); owner != nullptr) {
        owner->MarkLayoutDirty();
    }
}

std::vector<scene::Node*> LayoutGroup::LayoutChildren(scene::Node& node) {
    std::vector<scene::Node*> children;
    for (const auto& child : node.Children()) {
        // Children waiting to be destroyed are left out, so they take up no space.
        if (child->ActiveSelf() && !child->IsPendingDestroy()) {
            children.push_back(child.get());
        }
    }
    return children;
}

Rect LayoutGroup::InnerRect(const scene::Node& node) const {
    const Rect r = node.Transform().LocalRect();
    return Rect::FromEdges(r.Left() + _padding.left, r.Top() + _padding.top,
                           r.Right() - _padding.right, r.Bottom() - _padding.bottom);
}

Vector2 LayoutGroup::ChildSize(const scene::Node& child) {
    const auto& t = child.Transform();
    // With equal anchors the size delta is the whole size; with stretched anchors it is only a
    // difference, so the resolved rect is used.
    if (t.AnchorMin() == t.AnchorMax()) {
        return t.SizeDelta();
    }
    return t.LocalRect().Size();
}

void LayoutGroup::Place(const scene::Node& group, scene::Node& child, Vector2 topLeft,
                        Vector2 size) {
    // Anchored at the group's top-left corner: positions are measured from there.
    const Rect r = group.Transform().LocalRect();
    const Vector2 fromCorner = topLeft - r.Position();
    const Vector2 pivot = child.Transform().Pivot();
    // The position is that of the pivot: corner offset (10, 20), size (100, 40) and pivot (0.5,
    // 0.5) give (60, 40).
    child.Transform().SetDrivenByLayout({0, 0}, {0, 0}, fromCorner + size.Scale(pivot), size);
}

}  // namespace quendle::engine::ui
