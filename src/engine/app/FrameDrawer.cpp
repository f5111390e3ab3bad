#include "engine/app/FrameDrawer.h"

#include <cmath>
#include <optional>
#include <utility>

#include "engine/geometry/Affine2D.h"
#include "engine/render/DamageRegions.h"
#include "engine/ui/UiRenderer.h"

namespace quendle::engine::app {

using geometry::Affine2D;
using geometry::Rect;
using render::DamageRegions;
using render::PixelRect;

namespace {

/// Up to this many rectangles are drawn separately; more are joined.
constexpr std::size_t MaxDamageRects = 6;
/// Damage holding more than this share of the game area draws the whole frame.
constexpr long long WholeNumerator = 7;
constexpr long long WholeDenominator = 8;

PixelRect WholePixels(const Rect& r) {
    return {static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
            static_cast<int>(std::ceil(r.Right())), static_cast<int>(std::ceil(r.Bottom()))};
}

}  // namespace

void FrameDrawer::Draw(scene::Scene& scene, render::Renderer& renderer, const Rect& viewport,
                       render::Color letterbox, bool present) {
    bool whole = _wholeDue || renderer.Kind() != render::RendererKind::Software;
    if (whole) {
        // The drawing paints the whole game area opaquely (its background, or a cover over
        // it), so only the letterbox bands around it need clearing.
        renderer.BeginFrame(letterbox, viewport);
    } else {
        renderer.ContinueFrame();
    }
    std::vector<render::DrawRecord> records;
    records.reserve(_records.size());
    ui::UiRenderer::Record(scene, renderer, viewport, records);

    const PixelRect output{0, 0, renderer.OutputWidth(), renderer.OutputHeight()};
    const PixelRect area = WholePixels(viewport).Intersect(output);
    std::vector<PixelRect> damage;
    if (!whole) {
        damage = DamageRegions::Between(_records, records, area, MaxDamageRects);
        if (!damage.empty() && !_outlined.empty()) {
            damage.insert(damage.end(), _outlined.begin(), _outlined.end());
            damage = DamageRegions::Combine(std::move(damage), MaxDamageRects);
        }
        // Near the whole game area one pass over everything is cheaper than several clipped
        // ones; short of it the clipped passes leave out what the damage does not hold, such as
        // what a still cover hides.
        whole = DamageRegions::Area(damage) * WholeDenominator >
                static_cast<long long>(area.Width()) * area.Height() * WholeNumerator;
    }
    _records = std::move(records);
    _wholeDue = false;
    _lastWhole = whole;
    if (whole) {
        ui::UiRenderer::Draw(scene, renderer, viewport);
        damage = {output};
        ++_wholeFrames;
    } else if (!damage.empty()) {
        for (const PixelRect& rect : damage) {
            renderer.LimitTo(rect);
            ui::UiRenderer::Draw(scene, renderer, viewport);
        }
        renderer.LimitTo(std::nullopt);
        ++_partialFrames;
    }
    _damage = damage;
    if (whole) {
        _outlined.clear();  // drawn over; a whole frame is not outlined
    } else if (_showDamage && !damage.empty()) {
        Outline(renderer, viewport);
    }
    if (!present) {
        return;
    }
    if (whole) {
        renderer.Present();
    } else if (!damage.empty()) {
        renderer.PresentRects(damage);
    }
}

void FrameDrawer::DrawWhole(scene::Scene& scene, render::Renderer& renderer, const Rect& viewport,
                            render::Color letterbox) {
    renderer.BeginFrame(letterbox, viewport);
    std::vector<render::DrawRecord> records;
    ui::UiRenderer::Record(scene, renderer, viewport, records);
    ui::UiRenderer::Draw(scene, renderer, viewport);
    _records = std::move(records);
    _outlined.clear();
    _wholeDue = false;
}

void FrameDrawer::Outline(render::Renderer& renderer, const Rect& viewport) {
    // Two pixels inside each rectangle, so that the next damage over it takes the outline away.
    const render::Color colour = render::Color::FromHex(0xFF2D55FF);
    renderer.PushClip(viewport);
    _outlined.clear();
    for (const PixelRect& r : _damage) {
        const PixelRect c = r.Intersect(WholePixels(viewport));
        if (c.IsEmpty()) {
            continue;
        }
        const auto x0 = static_cast<float>(c.x0);
        const auto y0 = static_cast<float>(c.y0);
        const auto w = static_cast<float>(c.Width());
        const auto h = static_cast<float>(c.Height());
        for (const Rect& edge : {Rect{x0, y0, w, 2}, Rect{x0, y0 + h - 2, w, 2}, Rect{x0, y0, 2, h},
                                 Rect{x0 + w - 2, y0, 2, h}}) {
            renderer.FillRect(Affine2D::Identity(), edge, colour);
        }
        _outlined.push_back(c);
    }
    renderer.PopClip();
}

}  // namespace quendle::engine::app
