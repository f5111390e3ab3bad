#pragma once

#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace quendle::core_game::tutorial {

/// One page dot of the tutorial.
class TutorialPoint : public engine::scene::Component {
public:
    static constexpr engine::render::Color ActiveColor =
        engine::render::Color::FromRgba8(112, 112, 139, 255);
    static constexpr engine::render::Color InactiveColor =
        engine::render::Color::FromRgba8(205, 205, 215, 255);

    /// Set in the layout: the dot's picture.
    engine::scene::Ref<engine::ui::Image> image;

    /// Colours the dot for the current slide (active) or another one.
    void SetStatus(bool isActive);
};

}  // namespace quendle::core_game::tutorial
