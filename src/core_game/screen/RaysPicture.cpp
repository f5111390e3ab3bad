/*
 * Builds a sunburst from an angular and a radial function and hands it to the RadialImage on the
 * same node, on waking and after each theme change.
 */
#include "core_game/screen/RaysPicture.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/RadialPattern.h"
#include "engine/scene/Node.h"
#include "engine/ui/RadialImage.h"

namespace quendle::core_game::screen {
namespace {

float Smoothstep(float edge0, float edge1, float x) {
    // The edges must differ, or this divides by zero.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void RaysPicture::Awake() {
    Draw();
}

void RaysPicture::OnThemeChanged(const engine::theme::Theme&) {
    Draw();
}

void RaysPicture::Draw() {
    auto* image = GetComponent<engine::ui::RadialImage>();
    if (image == nullptr || resolution <= 0 || rayCount <= 0) {
        return;
    }
    const float rays = static_cast<float>(rayCount);
    engine::render::RadialPattern::Description sunburst;
    // `rays` is captured by value because the pattern outlives this call.
    sunburst.angular = [rays](float turn) {
        // Where the angle sits across its wedge: 0 at a ray's middle, 0.5 between two rays.
        const float wedges = turn * rays;
        const float across = std::fabs(wedges - std::floor(wedges) - 0.5f);
        return Smoothstep(0.22f, 0.27f, across);
    };
    sunburst.radial = [](float radius) {
        // Rises from 0 at the centre to full at 0.12, holds until 0.55, then falls to 0 at the
        // rim; at 0.775 it is one half.
        return (1.0f - Smoothstep(0.55f, 1.0f, radius)) * Smoothstep(0.0f, 0.12f, radius);
    };
    sunburst.color = color;
    sunburst.resolution = resolution;
    image->SetPattern(std::make_shared<const engine::render::RadialPattern>(std::move(sunburst)));
}

}  // namespace quendle::core_game::screen
