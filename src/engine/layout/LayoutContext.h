#pragma once

#include "engine/layout/LayoutResolver.h"
#include "engine/theme/ThemeApplier.h"

namespace quendle::engine::layout {

/// What a layout being read refers to besides its own text (ScreenLayout::Parse).
struct LayoutContext {
    /// The layouts it instances; empty: a node that instances one is refused.
    LayoutResolver layouts;
    /// The theme its builds take tokens from and bind them to; null:
    /// theme::ThemeApplier::Global(). Must outlive the layout and the trees built from it.
    theme::ThemeApplier* theme = nullptr;
};

}  // namespace quendle::engine::layout
