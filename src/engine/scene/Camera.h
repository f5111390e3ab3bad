#pragma once

#include "engine/geometry/Affine2D.h"
#include "engine/geometry/Rect.h"
#include "engine/geometry/Vector2.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace quendle::engine::scene {

/// An orthographic camera over design space. It shows a region centred on `Center` that is
/// 2 × `OrthographicSize` design units tall and as wide as the screen's aspect allows; canvases
/// drawn through it are scaled accordingly. The default size (half the design height) makes
/// the design rectangle exactly fill a screen of the design aspect; a larger size shows more
/// (see the constant-width helper, which raises it on screens taller than the design).
class Camera : public Component {
public:
    /// Half the view's height in design units; half the design height until set.
    [[nodiscard]] float OrthographicSize() const;
    /// Values that are not positive are a programming fault (std::invalid_argument).
    void SetOrthographicSize(float size);

    /// Centre of the view in design units; unset means the centre of the design rectangle.
    [[nodiscard]] geometry::Vector2 Center() const;
    void SetCenter(geometry::Vector2 center);

    /// Colour the view is cleared to before canvases are drawn.
    [[nodiscard]] render::Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(render::Color color);

    /// Pixels per design unit when the view fills `viewport` (physical pixels).
    [[nodiscard]] float PixelsPerUnit(const geometry::Rect& viewport) const;
    /// From design space to output pixels for `viewport`.
    [[nodiscard]] geometry::Affine2D DesignToPixels(const geometry::Rect& viewport) const;
    /// The same mapping for a view with no camera object: the design rectangle fitted to the
    /// viewport's height, centred.
    static geometry::Affine2D DefaultDesignToPixels(geometry::Vector2 designSize,
                                                    const geometry::Rect& viewport);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _orthographicSize = 0.0F;  // 0: half the design height
    bool _hasCenter = false;
    geometry::Vector2 _center{};
    render::Color _backgroundColor = render::Color::FromHex(0xF4F5FAFF);
};

}  // namespace quendle::engine::scene
