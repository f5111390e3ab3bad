/*
 * Builds small widget trees in code out of nodes and components. Box and Stretch create a child
 * and hand its ownership to the parent, AddImage and AddLabel put a graphic on an existing node,
 * and MakeButton and MakeSwitch combine these into whole controls. The returned references point
 * at objects the tree owns, so they must not be used once the node is gone.
 */
#include "engine/ui/gallery/Widgets.h"

namespace quendle::engine::ui::gallery {

using geometry::Rect;
using geometry::Vector2;
using render::Color;
using render::FontWeight;

scene::Node& Box(scene::Node& parent, std::string name, const Rect& rect) {
    auto node = std::make_unique<scene::Node>(std::move(name));
    // With the pivot in the top-left corner, the rectangle's position can be passed on unchanged
    // as the place of that corner.
    node->Transform().SetPivot({0, 0});
    node->Transform().SetFixed({0, 0}, rect.Position(), rect.Size());
    return parent.AddChild(std::move(node));
}

scene::Node& Stretch(scene::Node& parent, std::string name, float left, float top, float right,
                     float bottom) {
    auto node = std::make_unique<scene::Node>(std::move(name));
    node->Transform().SetStretch(left, top, right, bottom);
    return parent.AddChild(std::move(node));
}

Image& AddImage(scene::Node& node, Color color, float cornerRadius) {
    auto& image = node.AddComponent<Image>();
    image.SetColor(color);
    image.SetCornerRadius(cornerRadius);
    return image;
}

Label& AddLabel(scene::Node& node, std::string text, float size, FontWeight weight, Color color,
                TextAnchor alignment) {
    auto& label = node.AddComponent<Label>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetFontWeight(weight);
    label.SetColor(color);
    label.SetAlignment(alignment);
    // Captions are not raycast targets, so a tap on the text goes to the control beneath it.
    label.SetRaycastTarget(false);
    return label;
}

Button& MakeButton(scene::Node& parent, std::string name, const Rect& rect, std::string caption,
                   ButtonStyle style, float fontSize) {
    scene::Node& node = Box(parent, std::move(name), rect);
    // Half the height as radius makes the short ends full semicircles: a button 100 high gets a
    // radius of 50.
    const float radius = rect.height * 0.5F;
    Color textColor = Color::White();
    Image* background = nullptr;
    switch (style) {
        case ButtonStyle::Primary:
            background = &AddImage(node, Palette::Accent(), radius);
            background->SetShadow(Palette::Accent().WithAlpha(0.28F), 18, {0, 8});
            break;
        case ButtonStyle::Secondary:
            background = &AddImage(node, Color::White(), radius);
            background->SetOutline(Palette::Accent(), 4);
            textColor = Palette::Accent();
            break;
        case ButtonStyle::Quiet:
            background = &AddImage(node, Color::FromHex(0xE9ECF5FF), radius);
            textColor = Palette::Text();
            break;
    }
    auto& button = node.AddComponent<Button>();
    button.SetTargetGraphic(background);
    button.SetPressedColor(Color::FromRgba8(210, 214, 228));
    button.SetDisabledColor(Color::FromRgba8(255, 255, 255, 110));
    scene::Node& label = Stretch(node, "Label");
    AddLabel(label, std::move(caption), fontSize, FontWeight::SemiBold, textColor,
             TextAnchor::MiddleCenter);
    return button;
}

Toggle& MakeSwitch(scene::Node& parent, std::string name, Vector2 topLeft, bool on) {
    constexpr Vector2 size{128, 72};
    scene::Node& node = Box(parent, std::move(name), {topLeft.x, topLeft.y, size.x, size.y});
    auto& track = AddImage(node, Palette::Muted(), size.y * 0.5F);
    scene::Node& knob = Box(node, "Knob", {6, 6, 60, 60});
    auto& knobImage = AddImage(knob, Color::White(), 30);
    knobImage.SetShadow(Color::FromHex(0x1A2340FF).WithAlpha(0.25F), 6, {0, 3});
    knobImage.SetRaycastTarget(false);
    auto& toggle = node.AddComponent<Toggle>();
    // The toggle colours its track by state through SetStateColors, so the transition of
    // Selectable is turned off for that same graphic.
    toggle.SetTransition(Selectable::Transition::None);
    toggle.SetTargetGraphic(&track);
    toggle.SetStateColors(Palette::Muted(), Palette::Accent());
    // The two knob positions leave equal margins: off starts at 6, and on starts at 128 - 66 = 62,
    // where the 60 wide knob ends at 122, again 6 from the edge.
    toggle.SetKnob(&knob, {6, 6}, {size.x - 66, 6});
    // Sets the starting state without raising a change event, since building the switch is not a
    // user action.
    toggle.SetIsOnWithoutNotify(on);
    return toggle;
}

}  // namespace quendle::engine::ui::gallery
