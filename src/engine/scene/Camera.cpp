/*
 * Turns a centre and a half-height in design units into the scale and transform that map design
 * space onto a pixel viewport. Both values fall back to the scene's design size until they are
 * set, and each setter asks for a redraw. While enabled, the camera is listed in its scene.
 */
#include "engine/scene/Camera.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/Scene.h"

namespace quendle::engine::scene {

using geometry::Affine2D;
using geometry::Rect;
using geometry::Vector2;

float Camera::OrthographicSize() const {
    if (_orthographicSize > 0.0F) {
        return _orthographicSize;
    }
    const Scene* scene = GetScene();
    return (scene != nullptr ? scene->DesignSize().y : 1920.0F) * 0.5F;
}

void Camera::OnEnable() {
    GetScene()->_cameras.push_back(this);
    MarkDirty();
}

void Camera::OnDisable() {
    auto& cameras = GetScene()->_cameras;
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
    MarkDirty();
}

void Camera::SetOrthographicSize(float size) {
    // Written as a negated comparison so that NaN is refused too. Zero must stay out because the
    // field uses it for "not set".
    if (!(size > 0.0F)) {
        throw std::invalid_argument("Camera::SetOrthographicSize: the size must be positive");
    }
    _orthographicSize = size;
    MarkDirty();
}

Vector2 Camera::Center() const {
    if (_hasCenter) {
        return _center;
    }
    const Scene* scene = GetScene();
    const Vector2 design = scene != nullptr ? scene->DesignSize() : Vector2{1080.0F, 1920.0F};
    return design * 0.5F;
}

void Camera::SetCenter(Vector2 center) {
    _hasCenter = true;
    _center = center;
    MarkDirty();
}

void Camera::SetBackgroundColor(render::Color color) {
    _backgroundColor = color;
    MarkDirty();
}

float Camera::PixelsPerUnit(const Rect& viewport) const {
    return viewport.height / (2.0F * OrthographicSize());
}

Affine2D Camera::DesignToPixels(const Rect& viewport) const {
    // The product applies right to left: the view centre moves to the origin, scaling happens
    // there, then the result lands on the viewport's centre. With size 960 a viewport 1920 pixels
    // high gives s = 1; size 1200 gives 0.8.
    const float s = PixelsPerUnit(viewport);
    return Affine2D::Translation(viewport.Center()) * Affine2D::Scaling({s, s}) *
           Affine2D::Translation(-Center());
}

Affine2D Camera::DefaultDesignToPixels(Vector2 designSize, const Rect& viewport) {
    const float s = viewport.height / designSize.y;
    return Affine2D::Translation(viewport.Center()) * Affine2D::Scaling({s, s}) *
           Affine2D::Translation(-(designSize * 0.5F));
}

}  // namespace quendle::engine::scene
