#pragma once

namespace quendle::engine::ui {

/// Where content sits inside a rectangle (text in a label, children in a layout group).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// 0, 0.5 or 1: the horizontal and vertical fractions of an anchor (left/top = 0).
constexpr float HorizontalFraction(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5F;
}
constexpr float VerticalFraction(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5F;
}

}  // namespace quendle::engine::ui
