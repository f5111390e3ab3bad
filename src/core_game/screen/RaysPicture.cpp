#include "core_game/screen/RaysPicture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Bitmap.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

namespace quendle::core_game::screen {
namespace {

float Smoothstep(float edge0, float edge1, float x) {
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
    auto* image = GetComponent<engine::ui::Image>();
    if (image == nullptr || resolution <= 0 || rayCount <= 0) {
        return;
    }
    const float half = static_cast<float>(resolution) * 0.5f;
    const float rays = static_cast<float>(rayCount);
    const engine::render::Color tint = color;
    image->SetBitmap(engine::render::Bitmap::Generate(resolution, resolution, [&](int x, int y) {
        const float dx = (static_cast<float>(x) + 0.5f - half) / half;
        const float dy = (static_cast<float>(y) + 0.5f - half) / half;
        const float radius = std::sqrt(dx * dx + dy * dy);
        if (radius >= 1.0f) {
            return engine::render::Color::Clear();
        }
        // Where the pixel sits across its wedge: 0 at a ray's middle, 0.5 between two rays.
        const float turn = (std::atan2(dy, dx) + std::numbers::pi_v<float>) /
                           (2.0f * std::numbers::pi_v<float>)*rays;
        const float across = std::fabs(turn - std::floor(turn) - 0.5f);
        const float ray = Smoothstep(0.22f, 0.27f, across);
        const float fade =
            (1.0f - Smoothstep(0.55f, 1.0f, radius)) * Smoothstep(0.0f, 0.12f, radius);
        return tint.WithAlpha(tint.a * ray * fade);
    }));
}

}  // namespace quendle::core_game::screen
