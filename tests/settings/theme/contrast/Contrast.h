#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/render/Color.h"

namespace quendle::settings::theme::testing {

/// WCAG 2.x: the relative luminance of an sRGB colour (its alpha ignored) and the contrast
/// ratio of two, (L1 + 0.05) / (L2 + 0.05) with L1 the lighter, from 1 to 21.
inline double RelativeLuminance(const engine::render::Color& colour) {
    const auto linear = [](std::uint8_t byte) {
        const double c = byte / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.R8()) + 0.7152 * linear(colour.G8()) +
           0.0722 * linear(colour.B8());
}

inline double ContrastRatio(const engine::render::Color& a, const engine::render::Color& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// `top` painted over the opaque `bottom` with its alpha.
inline engine::render::Color Over(const engine::render::Color& top,
                                  const engine::render::Color& bottom) {
    return {top.r * top.a + bottom.r * (1 - top.a), top.g * top.a + bottom.g * (1 - top.a),
            top.b * top.a + bottom.b * (1 - top.a), 1.0F};
}

inline std::string Hex(const engine::render::Color& colour) {
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", colour.R8(), colour.G8(), colour.B8(),
                  colour.A8());
    return text;
}

}  // namespace quendle::settings::theme::testing
