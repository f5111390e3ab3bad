#pragma once

#include <algorithm>

#include "engine/geometry/Vector2.h"

namespace quendle::engine::geometry {

/// An axis-aligned rectangle: (x, y) is its top-left corner, y grows downward.
struct Rect {
    float x = 0.0F;
    float y = 0.0F;
    float width = 0.0F;
    float height = 0.0F;

    [[nodiscard]] constexpr float Left() const { return x; }
    [[nodiscard]] constexpr float Top() const { return y; }
    [[nodiscard]] constexpr float Right() const { return x + width; }
    [[nodiscard]] constexpr float Bottom() const { return y + height; }
    [[nodiscard]] constexpr Vector2 Position() const { return {x, y}; }
    [[nodiscard]] constexpr Vector2 Size() const { return {width, height}; }
    [[nodiscard]] constexpr Vector2 Center() const { return {x + width * 0.5F, y + height * 0.5F}; }
    [[nodiscard]] constexpr bool IsEmpty() const { return width <= 0.0F || height <= 0.0F; }

    /// Half-open containment: the left and top edges belong to the rectangle, the right and
    /// bottom ones do not, so two touching rectangles never both contain a point.
    [[nodiscard]] constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }

    /// The common part of two rectangles (empty, with zero size, when they do not overlap).
    [[nodiscard]] constexpr Rect Intersect(const Rect& o) const {
        const float left = std::max(Left(), o.Left());
        const float top = std::max(Top(), o.Top());
        const float right = std::min(Right(), o.Right());
        const float bottom = std::min(Bottom(), o.Bottom());
        return {left, top, std::max(0.0F, right - left), std::max(0.0F, bottom - top)};
    }

    static constexpr Rect FromEdges(float left, float top, float right, float bottom) {
        return {left, top, right - left, bottom - top};
    }

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace quendle::engine::geometry
