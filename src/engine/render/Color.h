#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quendle::engine::render {

/// A straight (not premultiplied) RGBA colour with components in 0..1.
struct Color {
    float r = 1.0F;
    float g = 1.0F;
    float b = 1.0F;
    float a = 1.0F;

    /// From 8-bit components, e.g. FromRgba8(111, 111, 137, 255).
    static constexpr Color FromRgba8(int red, int green, int blue, int alpha = 255) {
        return {static_cast<float>(red) / 255.0F, static_cast<float>(green) / 255.0F,
                static_cast<float>(blue) / 255.0F, static_cast<float>(alpha) / 255.0F};
    }
    /// From 0xRRGGBBAA, e.g. FromHex(0x6F6F89FF).
    static constexpr Color FromHex(std::uint32_t rgba) {
        return FromRgba8(static_cast<int>((rgba >> 24U) & 0xFFU),
                         static_cast<int>((rgba >> 16U) & 0xFFU),
                         static_cast<int>((rgba >> 8U) & 0xFFU), static_cast<int>(rgba & 0xFFU));
    }
    /// Parses "RRGGBB" or "RRGGBBAA", with or without a leading '#'; nothing for other text.
    static std::optional<Color> Parse(std::string_view text);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Component-wise product (the way a tint or a group opacity combines with a colour).
    [[nodiscard]] constexpr Color operator*(const Color& o) const {
        return {r * o.r, g * o.g, b * o.b, a * o.a};
    }
    [[nodiscard]] static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }

    [[nodiscard]] static constexpr std::uint8_t ToByte(float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0F, 1.0F) * 255.0F + 0.5F);
    }
    [[nodiscard]] constexpr std::uint8_t R8() const { return ToByte(r); }
    [[nodiscard]] constexpr std::uint8_t G8() const { return ToByte(g); }
    [[nodiscard]] constexpr std::uint8_t B8() const { return ToByte(b); }
    [[nodiscard]] constexpr std::uint8_t A8() const { return ToByte(a); }

    constexpr bool operator==(const Color&) const = default;
};

}  // namespace quendle::engine::render
