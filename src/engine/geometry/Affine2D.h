#pragma once

#include <cmath>
#include <numbers>

#include "engine/geometry/Vector2.h"

namespace quendle::engine::geometry {

/// A 2D affine transform, the matrix [a c tx; b d ty; 0 0 1] applied to column vectors.
/// `A * B` applies B first, then A.
struct Affine2D {
    float a = 1.0F;
    float b = 0.0F;
    float c = 0.0F;
    float d = 1.0F;
    float tx = 0.0F;
    float ty = 0.0F;

    static constexpr Affine2D Identity() { return {}; }
    static constexpr Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2D Scaling(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    /// Rotation by `degrees`; positive turns clockwise on screen, since y points down.
    static Affine2D Rotation(float degrees) {
        const float r = degrees * std::numbers::pi_v<float> / 180.0F;
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    [[nodiscard]] constexpr Vector2 Apply(Vector2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }

    [[nodiscard]] constexpr float Determinant() const { return a * d - b * c; }

    /// The inverse transform; a degenerate transform (zero scale) yields the identity so that a
    /// collapsed node can never turn hit-testing into a division by zero.
    [[nodiscard]] constexpr Affine2D Inverse() const {
        const float det = Determinant();
        if (det == 0.0F) {
            return {};
        }
        const float inv = 1.0F / det;
        return {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }

    /// True when the transform only scales (by positive factors) and translates, so rectangles
    /// stay axis-aligned rectangles.
    [[nodiscard]] constexpr bool IsAxisAligned() const {
        return b == 0.0F && c == 0.0F && a > 0.0F && d > 0.0F;
    }

    /// Length of the transformed unit x and y axes.
    [[nodiscard]] float ScaleX() const { return std::sqrt(a * a + b * b); }
    [[nodiscard]] float ScaleY() const { return std::sqrt(c * c + d * d); }
    /// Rotation of the x axis in degrees (clockwise on screen).
    [[nodiscard]] float RotationDegrees() const {
        return std::atan2(b, a) * 180.0F / std::numbers::pi_v<float>;
    }

    constexpr bool operator==(const Affine2D&) const = default;
};

}  // namespace quendle::engine::geometry
