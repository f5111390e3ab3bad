#pragma once

#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/theme/IThemeListener.h"

namespace quendle::core_game::screen {

/// Gives the RadialImage on its node a sunburst when it wakes: `rayCount` soft-edged rays of
/// `color` fading out towards the rim, as soft as a picture of `resolution` pixels square.
/// Turning it costs about a plain blend of its circle a frame (see engine::ui::RadialImage; the
/// win screen turns its rays every frame). A theme switch makes it again in the new `color`.
class RaysPicture : public engine::scene::Component, public engine::theme::IThemeListener {
public:
    // Set in the layout.
    int rayCount = 12;
    engine::render::Color color = engine::render::Color::White().WithAlpha(0.6f);
    int resolution = 512;

    void OnThemeChanged(const engine::theme::Theme& theme) override;

protected:
    void Awake() override;

private:
    void Draw();
};

}  // namespace quendle::core_game::screen
