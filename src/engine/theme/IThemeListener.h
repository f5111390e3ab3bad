#pragma once

namespace quendle::engine::theme {

class Theme;

/// A component that sets colours or sizes from code and wants to refresh them when the theme
/// changes (a cell that colours itself by its state, a picture drawn by code). Components
/// built from a layout are told on their own; others ask ThemeApplier::Listen.
class IThemeListener {
public:
    virtual ~IThemeListener() = default;

    /// Called after a switch to `theme` has set every property bound to a token again.
    virtual void OnThemeChanged(const Theme& theme) = 0;
};

}  // namespace quendle::engine::theme
