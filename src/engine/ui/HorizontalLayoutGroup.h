#pragma once

#include "engine/ui/LayoutGroup.h"

namespace quendle::engine::ui {

/// Lays the children out in a row (or, as VerticalLayoutGroup, a column) with `Spacing`
/// between them. SetControlChildSize(width, height): with width the row is shared equally
/// among the children; with height each child fills the height. With FitContent the group's
/// own node grows or shrinks along the row to hold every child (the content of a scroll view).
class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalLayoutGroup(0) {}

    [[nodiscard]] float Spacing() const { return _spacing; }
    void SetSpacing(float spacing);
    void SetControlChildSize(bool width, bool height);
    void SetFitContent(bool fit);

    void ArrangeChildren(scene::Node& node) override;

protected:
    /// 0 lays out along x (a row), 1 along y (a column).
    explicit HorizontalLayoutGroup(int axis) : _axis(axis) {}

private:
    int _axis;
    float _spacing = 0.0F;
    bool _controlMainSize = false;
    bool _controlCrossSize = false;
    bool _fitContent = false;
};

}  // namespace quendle::engine::ui
