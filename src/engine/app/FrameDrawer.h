#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry/Rect.h"
#include "engine/render/Color.h"
#include "engine/render/DrawRecord.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace quendle::engine::app {

/// Draws a frame of the scene by redrawing only what changed since the last one.
///
/// Each frame the scene is first walked with the renderer recording (nothing drawn), which
/// gives every drawing call with a key of what decides its pixels and its bounds;
/// render::DamageRegions compares that with the last frame's records. Only the damaged
/// rectangles are drawn again (the scene drawn under a clip to each) and presented. The whole
/// frame is drawn when it is due (the first frame, after the window was resized, exposed or its
/// drawing lost: InvalidateAll), when the damage covers most of the game area (a theme change, a
/// page fading) and always on the accelerated renderer, whose back buffer keeps nothing between
/// frames. With `showDamage` the damaged rectangles of each frame drawn in parts are outlined
/// (the outlines are drawn away with the next damage; a whole frame has none).
class FrameDrawer {
public:
    explicit FrameDrawer(bool showDamage = false) : _showDamage(showDamage) {}

    /// The next frame is drawn whole.
    void InvalidateAll() { _wholeDue = true; }

    /// Draws what changed in `scene` into `viewport` (output pixels), clearing the bands around
    /// it to `letterbox` on whole frames, and presents it when `present`.
    void Draw(scene::Scene& scene, render::Renderer& renderer, const geometry::Rect& viewport,
              render::Color letterbox, bool present);
    /// Draws the whole frame without outlines and does not present it (a screenshot, or the
    /// picture a damage-drawn frame is compared with).
    void DrawWhole(scene::Scene& scene, render::Renderer& renderer, const geometry::Rect& viewport,
                   render::Color letterbox);

    /// The rectangles the last drawn frame redrew (one covering the output for a whole frame;
    /// none when nothing had changed).
    [[nodiscard]] const std::vector<render::PixelRect>& LastDamage() const { return _damage; }
    [[nodiscard]] bool LastWasWhole() const { return _lastWhole; }
    /// Frames drawn whole and from damage rectangles so far.
    [[nodiscard]] std::uint64_t WholeFrames() const { return _wholeFrames; }
    [[nodiscard]] std::uint64_t PartialFrames() const { return _partialFrames; }

private:
    void Outline(render::Renderer& renderer, const geometry::Rect& viewport);

    bool _showDamage;
    bool _wholeDue = true;
    bool _lastWhole = false;
    std::vector<render::DrawRecord> _records;
    std::vector<render::PixelRect> _damage;
    std::vector<render::PixelRect> _outlined;
    std::uint64_t _wholeFrames = 0;
    std::uint64_t _partialFrames = 0;
};

}  // namespace quendle::engine::app
