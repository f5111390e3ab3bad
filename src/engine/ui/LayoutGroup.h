#pragma once

#include <vector>

#include "engine/geometry/Rect.h"
#include "engine/geometry/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/ILayoutController.h"
#include "engine/ui/Padding.h"
#include "engine/ui/TextAnchor.h"

namespace quendle::engine::ui {

/// Base of the layout groups: places the active children of its node inside the node's
/// rectangle less `Padding`, with `ChildAlignment` deciding where a block smaller than the
/// space sits. The groups run in the layout pass; switching one off (a settings page freezes
/// them) leaves the children where they were last put. Children are anchored to the group's
/// top-left corner, keeping their pivots.
class LayoutGroup : public scene::Component, public scene::ILayoutController {
public:
    [[nodiscard]] const Padding& GetPadding() const { return _padding; }
    void SetPadding(Padding padding);
    [[nodiscard]] TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment);

protected:
    void OnEnable() override { LayoutChanged(); }
    void OnDisable() override { LayoutChanged(); }
    void LayoutChanged() const;
    /// Stores a setting that decides where the children go, then asks for a new layout.
    template <class T>
    void SetLayoutValue(T& setting, T value) {
        setting = value;
        LayoutChanged();
    }

    /// The children that take part (active ones).
    static std::vector<scene::Node*> LayoutChildren(scene::Node& node);
    /// The content area in the node's own space.
    [[nodiscard]] geometry::Rect InnerRect(const scene::Node& node) const;
    /// The size a child has when the group does not set it.
    static geometry::Vector2 ChildSize(const scene::Node& child);
    /// Puts a child's top-left corner at `topLeft` (in the group node's own space) with `size`.
    static void Place(const scene::Node& group, scene::Node& child, geometry::Vector2 topLeft,
                      geometry::Vector2 size);

private:
    Padding _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
};

}  // namespace quendle::engine::ui
