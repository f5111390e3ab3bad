#pragma once

#include <algorithm>

namespace quendle::engine::render {

/// A rectangle of whole output pixels, [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    [[nodiscard]] constexpr int Width() const { return x1 - x0; }
    [[nodiscard]] constexpr int Height() const { return y1 - y0; }
    [[nodiscard]] constexpr bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
    [[nodiscard]] constexpr PixelRect Intersect(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    constexpr bool operator==(const PixelRect&) const = default;
};

}  // namespace quendle::engine::render
