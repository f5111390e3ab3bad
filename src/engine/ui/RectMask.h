#pragma once

#include "engine/scene/Component.h"

namespace quendle::engine::ui {

/// Clips the drawing and the hit-testing of its node's descendants to the node's rectangle
/// (axis-aligned), as a scroll view's viewport does.
class RectMask : public scene::Component {
protected:
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }
};

}  // namespace quendle::engine::ui
