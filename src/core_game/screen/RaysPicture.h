#pragma once

#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/theme/IThemeListener.h"

namespace quendle::core_game::screen {

/// Draws a sunburst into the Image on its node when it wakes: `rayCount` soft-edged rays of
/// `color` fading out towards the rim, as one generated picture of `resolution` pixels square.
/// Turning that picture costs one textured blit a frame, far less than drawing each ray as a
/// rotated shape (the win screen turns its rays every frame). A theme switch draws it again in
/// the new `color`.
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
