#pragma once

#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/theme/IThemeListener.h"
#include "engine/ui/Image.h"

namespace quendle::core_game::tutorial {

/// One page dot of the tutorial; a theme switch colours it again.
class TutorialPoint : public engine::scene::Component, public engine::theme::IThemeListener {
public:
    // Set in the layout: the dot's picture and its colours for the current slide and the others.
    engine::scene::Ref<engine::ui::Image> image;
    engine::render::Color activeColor = engine::render::Color::FromHex(0x70708BFF);
    engine::render::Color inactiveColor = engine::render::Color::FromHex(0xCDCDD7FF);

    /// Colours the dot for the current slide (active) or another one.
    void SetStatus(bool isActive);

    void OnThemeChanged(const engine::theme::Theme& theme) override;

private:
    void ApplyColor();

    bool _active = false;
};

}  // namespace quendle::core_game::tutorial
