#pragma once

#include <cmath>

namespace quendle::engine::geometry {

/// A point or a displacement in 2D. Design space and pixel space both have y pointing down.
struct Vector2 {
    float x = 0.0F;
    float y = 0.0F;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    /// Component-wise product (scales one vector by another).
    [[nodiscard]] constexpr Vector2 Scale(Vector2 o) const { return {x * o.x, y * o.y}; }
    [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y); }
};

/// The component of `v` along `axis`: 0 is x, 1 is y.
constexpr float& Along(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
constexpr float Along(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace quendle::engine::geometry
