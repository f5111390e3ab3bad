#pragma once

#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"

namespace quendle::utils::screen {

/// Fits its node into the device's safe area (away from notches and rounded corners): when
/// its view first becomes active it moves the upper edge (`top`) and/or the lower edge
/// (`bottom`) of its anchors to the safe area's, once. The node's own rectangle is its layout
/// rectangle.
class SafeArea : public engine::scene::Component {
public:
    bool top = false;
    bool bottom = false;

    static void DescribeLayout(engine::layout::ComponentType<SafeArea>& type) {
        type.Field("top", &SafeArea::top).Field("bottom", &SafeArea::bottom);
    }

protected:
    void Awake() override;
};

}  // namespace quendle::utils::screen
