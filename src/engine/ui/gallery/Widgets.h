#pragma once

#include <string>

#include "engine/geometry/Rect.h"
#include "engine/render/Color.h"
#include "engine/render/FontWeight.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Toggle.h"

namespace quendle::engine::ui::gallery {

/// Small helpers for building screens in code (the gallery, tests). Rectangles are given in
/// the parent's space from its top-left corner, in design units.

/// The gallery's palette.
struct Palette {
    static constexpr render::Color Background() { return render::Color::FromHex(0xF4F5FAFF); }
    static constexpr render::Color Tile() { return render::Color::White(); }
    static constexpr render::Color Accent() { return render::Color::FromHex(0x007BFFFF); }
    static constexpr render::Color Text() { return render::Color::FromHex(0x6F6F89FF); }
    static constexpr render::Color Title() { return render::Color::FromHex(0x2C2C3EFF); }
    static constexpr render::Color Muted() { return render::Color::FromHex(0xCDCDD7FF); }
    static constexpr render::Color Shadow() {
        return render::Color::FromHex(0x1A2340FF).WithAlpha(0.10F);
    }
};

/// A child with a fixed rectangle at `rect` (top-left corner and size) of its parent.
scene::Node& Box(scene::Node& parent, std::string name, const geometry::Rect& rect);
/// A child stretched over its parent with the given insets.
scene::Node& Stretch(scene::Node& parent, std::string name, float left = 0, float top = 0,
                     float right = 0, float bottom = 0);
Image& AddImage(scene::Node& node, render::Color color, float cornerRadius = 0);
Label& AddLabel(scene::Node& node, std::string text, float size, render::FontWeight weight,
                render::Color color, TextAnchor alignment = TextAnchor::MiddleLeft);

enum class ButtonStyle { Primary, Secondary, Quiet };
/// A rounded button with a centred caption; the caption is the child "Label".
Button& MakeButton(scene::Node& parent, std::string name, const geometry::Rect& rect,
                   std::string caption, ButtonStyle style, float fontSize = 38);
/// An on/off switch (a pill with a sliding knob).
Toggle& MakeSwitch(scene::Node& parent, std::string name, geometry::Vector2 topLeft, bool on);

}  // namespace quendle::engine::ui::gallery
