#pragma once

#include "engine/layout/ComponentType.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace quendle::utils::screen {

/// An aid for authoring layouts: it stands for a coloured box over its node's rectangle
/// (`RectTransformExtensions::GetWorldRect`) in a layout editor. In the running game it removes
/// itself (the component only) when its view first becomes active.
class RectDrawer : public engine::scene::Component {
public:
    engine::render::Color color = engine::render::Color{0.25F, 0.9F, 1.0F, 0.1F};

    static void DescribeLayout(engine::layout::ComponentType<RectDrawer>& type) {
        type.Field("color", &RectDrawer::color);
    }

protected:
    void Awake() override;
};

}  // namespace quendle::utils::screen
