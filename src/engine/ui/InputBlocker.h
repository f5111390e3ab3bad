#pragma once

#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

namespace quendle::engine::ui {

/// Catches every tap on its rectangle so nothing below receives it; stretch its node over the
/// area to block. Transparent by default; a colour with alpha dims what is under it.
class InputBlocker : public Graphic {
public:
    InputBlocker() { SetColor(render::Color::Clear()); }
    void Draw(const DrawContext& context) override;
};

}  // namespace quendle::engine::ui
