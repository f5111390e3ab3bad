// The engine's UI components as layouts name them. Property names are the components' own
// (camelCase), references name what the component points at.

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/layout/ComponentRegistry.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/Label.h"
#include "engine/ui/RadialImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace quendle::engine::layout {

namespace {

using geometry::Vector2;
using render::Color;

// Adds the properties shared by the graphic components: Image, RadialImage, Label and InputBlocker
// each pass their own table. T needs no common base here, only SetColor and SetRaycastTarget; a
// type lacking either fails to compile where the helper is called with it.
template <class T>
void GraphicProperties(ComponentType<T>& type) {
    // The table's type depends on T, so the word "template" is required before Property; without
    // it the "<" would be parsed as a comparison. Property returns the table, which is what lets
    // the calls chain.
    type.template Property<Color>("color", [](T& c, Color v) { c.SetColor(v); })
        .template Property<bool>("raycastTarget", [](T& c, bool v) { c.SetRaycastTarget(v); });
}

// Shared by Button and Toggle. The targetGraphic reference accepts any component derived from
// ui::Graphic: a target that names only a node gives the first such component on it, and one named
// with "#Type" is checked by dynamic_cast.
template <class T>
void SelectableProperties(ComponentType<T>& type) {
    type.template Property<bool>("interactable", [](T& c, bool v) { c.SetInteractable(v); })
        .template Property<ui::Selectable::Transition>(
            "transition", [](T& c, ui::Selectable::Transition v) { c.SetTransition(v); })
        .template Property<Color>("normalColor", [](T& c, Color v) { c.SetNormalColor(v); })
        .template Property<Color>("pressedColor", [](T& c, Color v) { c.SetPressedColor(v); })
        .template Property<Color>("disabledColor", [](T& c, Color v) { c.SetDisabledColor(v); })
        .template Property<float>("pressedScale", [](T& c, float v) { c.SetPressedScale(v); })
        .template Reference<ui::Graphic>("targetGraphic",
                                         [](T& c, ui::Graphic* g) { c.SetTargetGraphic(g); });
}

// The part common to the line groups and the grid. Spacing is left out because its type differs:
// one float for a line, a Vector2 for the grid.
template <class T>
void LayoutGroupProperties(ComponentType<T>& type) {
    type.template Property<ui::Padding>("padding", [](T& c, ui::Padding v) { c.SetPadding(v); })
        .template Property<ui::TextAnchor>("childAlignment",
                                           [](T& c, ui::TextAnchor v) { c.SetChildAlignment(v); });
}

// For the horizontal and vertical groups, which take the same names and value types; it adds the
// common group properties first.
template <class T>
void LineLayoutProperties(ComponentType<T>& type) {
    LayoutGroupProperties(type);
    type.template Property<float>("spacing", [](T& c, float v) { c.SetSpacing(v); })
        .template Property<bool>("fitContent", [](T& c, bool v) { c.SetFitContent(v); })
        .template Property<std::vector<bool>>("controlChildSize", [](T& c, std::vector<bool> v) {
            // The list type does not fix a length, so it is checked before v[0] and v[1] are read.
            // For example [true, false] calls SetControlChildSize(true, false), while [true] has
            // size 1 and throws. The exception derives from std::exception, as Property::apply
            // promises its callers.
            if (v.size() != 2) {
                throw std::runtime_error("[width, height] is required");
            }
            c.SetControlChildSize(v[0], v[1]);
        });
}

}  // namespace

// Meant to run once per registry. On a second call Register would return the existing tables, but
// the chains below would still hand every property and reference to them again. A name already
// taken by another class makes Register throw, and the types after it are then not registered.
void ComponentRegistry::RegisterEngineComponents() {
    // The value type is spelled out in each Property call because it cannot be deduced from a
    // lambda; it selects the JsonValue reader that turns the JSON into the setter's argument.
    Register<scene::Camera>("Camera")
        .Property<float>("orthographicSize",
                         [](scene::Camera& c, float v) { c.SetOrthographicSize(v); })
        .Property<Vector2>("center", [](scene::Camera& c, Vector2 v) { c.SetCenter(v); })
        .Property<Color>("backgroundColor",
                         [](scene::Camera& c, Color v) { c.SetBackgroundColor(v); });

    // worldCamera is a reference, not a value: it is resolved to a Camera of the same layout
    // instance and handed over as a pointer.
    Register<ui::Canvas>("Canvas")
        .Property<int>("sortingOrder", [](ui::Canvas& c, int v) { c.SetSortingOrder(v); })
        .Property<bool>("overrideSorting", [](ui::Canvas& c, bool v) { c.SetOverrideSorting(v); })
        .Reference<scene::Camera>("worldCamera",
                                  [](ui::Canvas& c, scene::Camera* v) { c.SetWorldCamera(v); });
    // No properties are added here, but the registration is still needed: it is what lets Find
    // return the type by this name and a layout add it to a node.
    Register<ui::GraphicRaycaster>("GraphicRaycaster");
    Register<ui::CanvasGroup>("CanvasGroup")
        .Property<float>("alpha", [](ui::CanvasGroup& c, float v) { c.SetAlpha(v); })
        .Property<bool>("interactable", [](ui::CanvasGroup& c, bool v) { c.SetInteractable(v); })
        .Property<bool>("blocksRaycasts",
                        [](ui::CanvasGroup& c, bool v) { c.SetBlocksRaycasts(v); })
        .Property<bool>("ignoreParentGroups",
                        [](ui::CanvasGroup& c, bool v) { c.SetIgnoreParentGroups(v); });
    Register<ui::RectMask>("RectMask");

    // The table is kept in a variable because GraphicProperties returns nothing to chain on. The
    // reference stays good while further types are registered, since the registry holds each
    // descriptor through a unique_ptr.
    auto& image = Register<ui::Image>("Image");
    GraphicProperties(image);
    // SetOutline and SetShadow take all their parts at once, so each property passes its own part
    // and reads the others back from the component. This keeps the properties independent of their
    // order in the layout: with outlineWidth 2 first and outlineColor second, the second call
    // passes the new colour and the width of 2 already set. A part passed as a constant would wipe
    // out what an earlier property set.
    image.Property<float>("radius", [](ui::Image& c, float v) { c.SetCornerRadius(v); })
        .Property<bool>("fillCenter", [](ui::Image& c, bool v) { c.SetFillCenter(v); })
        .Property<bool>("preserveAspect", [](ui::Image& c, bool v) { c.SetPreserveAspect(v); })
        .Property<Color>("outlineColor",
                         [](ui::Image& c, Color v) { c.SetOutline(v, c.OutlineWidth()); })
        .Property<float>("outlineWidth",
                         [](ui::Image& c, float v) { c.SetOutline(c.OutlineColor(), v); })
        .Property<Color>(
            "shadowColor",
            [](ui::Image& c, Color v) { c.SetShadow(v, c.ShadowBlur(), c.ShadowOffset()); })
        .Property<float>(
            "shadowBlur",
            [](ui::Image& c, float v) { c.SetShadow(c.ShadowColor(), v, c.ShadowOffset()); })
        .Property<Vector2>("shadowOffset", [](ui::Image& c, Vector2 v) {
            c.SetShadow(c.ShadowColor(), c.ShadowBlur(), v);
        });

    // Tables do not inherit from one another. Only color and raycastTarget are added here; radius,
    // outline and shadow belong to Image's table alone.
    auto& radialImage = Register<ui::RadialImage>("RadialImage");
    GraphicProperties(radialImage);

    auto& label = Register<ui::Label>("Label");
    GraphicProperties(label);
    label
        .Property<std::string>("text", [](ui::Label& c, std::string v) { c.SetText(std::move(v)); })
        .Property<float>("fontSize", [](ui::Label& c, float v) { c.SetFontSize(v); })
        .Property<render::FontWeight>(
            "fontWeight", [](ui::Label& c, render::FontWeight v) { c.SetFontWeight(v); })
        .Property<ui::TextAnchor>("alignment",
                                  [](ui::Label& c, ui::TextAnchor v) { c.SetAlignment(v); })
        .Property<bool>("wrap", [](ui::Label& c, bool v) { c.SetWrap(v); });

    auto& blocker = Register<ui::InputBlocker>("InputBlocker");
    GraphicProperties(blocker);

    auto& button = Register<ui::Button>("Button");
    SelectableProperties(button);

    auto& toggle = Register<ui::Toggle>("Toggle");
    SelectableProperties(toggle);
    // A layout value is the toggle's starting state, not a change made by the player, hence the
    // setter without notification.
    toggle.Property<bool>("isOn", [](ui::Toggle& c, bool v) { c.SetIsOnWithoutNotify(v); })
        .Property<std::vector<Color>>("stateColors",
                                      [](ui::Toggle& c, std::vector<Color> v) {
                                          // Exactly two colours, off before on, checked before
                                          // they are indexed. These write the same pair as
                                          // offColor and onColor below, so when a layout gives
                                          // both forms the one applied last wins.
                                          if (v.size() != 2) {
                                              throw std::runtime_error("[off, on] is required");
                                          }
                                          c.SetStateColors(v[0], v[1]);
                                      })
        // The two state colours one at a time, so that each can be a theme token.
        .Property<Color>("offColor",
                         [](ui::Toggle& c, Color v) { c.SetStateColors(v, c.OnColor()); })
        .Property<Color>("onColor",
                         [](ui::Toggle& c, Color v) { c.SetStateColors(c.OffColor(), v); })
        .Property<Vector2>(
            "knobOffPosition",
            [](ui::Toggle& c, Vector2 v) { c.SetKnob(c.Knob(), v, c.KnobOnPosition()); })
        .Property<Vector2>(
            "knobOnPosition",
            [](ui::Toggle& c, Vector2 v) { c.SetKnob(c.Knob(), c.KnobOffPosition(), v); })
        .Reference<ui::Graphic>("graphic", [](ui::Toggle& c, ui::Graphic* g) { c.SetGraphic(g); })
        .Reference<scene::Node>("knob", [](ui::Toggle& c, scene::Node* n) {
            // The knob node and its two positions also share one setter but reach the component
            // separately. Passing the current positions back keeps any that were set before the
            // reference was resolved, and the position properties likewise pass the current knob.
            c.SetKnob(n, c.KnobOffPosition(), c.KnobOnPosition());
        });

    // content and viewport point at nodes, so the target needs no particular component; a target
    // written with "#Type" is not accepted for them.
    Register<ui::ScrollRect>("ScrollRect")
        .Property<bool>("horizontal", [](ui::ScrollRect& c, bool v) { c.SetHorizontal(v); })
        .Property<bool>("vertical", [](ui::ScrollRect& c, bool v) { c.SetVertical(v); })
        .Property<ui::ScrollRect::MovementType>(
            "movementType",
            [](ui::ScrollRect& c, ui::ScrollRect::MovementType v) { c.SetMovementType(v); })
        .Property<float>("elasticity", [](ui::ScrollRect& c, float v) { c.SetElasticity(v); })
        .Property<bool>("inertia", [](ui::ScrollRect& c, bool v) { c.SetInertia(v); })
        .Property<float>("decelerationRate",
                         [](ui::ScrollRect& c, float v) { c.SetDecelerationRate(v); })
        .Property<float>("scrollSensitivity",
                         [](ui::ScrollRect& c, float v) { c.SetScrollSensitivity(v); })
        .Reference<scene::Node>("content",
                                [](ui::ScrollRect& c, scene::Node* n) { c.SetContent(n); })
        .Reference<scene::Node>("viewport",
                                [](ui::ScrollRect& c, scene::Node* n) { c.SetViewport(n); });

    // Register returns the typed table, from which the helper deduces T.
    LineLayoutProperties(Register<ui::HorizontalLayoutGroup>("HorizontalLayoutGroup"));
    LineLayoutProperties(Register<ui::VerticalLayoutGroup>("VerticalLayoutGroup"));
    auto& grid = Register<ui::GridLayoutGroup>("GridLayoutGroup");
    // Only the common group properties: LineLayoutProperties would add a float "spacing" that
    // clashes with the grid's Vector2 one, as well as setters for fitContent and controlChildSize.
    LayoutGroupProperties(grid);
    grid.Property<Vector2>("cellSize", [](ui::GridLayoutGroup& c, Vector2 v) { c.SetCellSize(v); })
        .Property<Vector2>("spacing", [](ui::GridLayoutGroup& c, Vector2 v) { c.SetSpacing(v); })
        .Property<int>("columnCount", [](ui::GridLayoutGroup& c, int v) { c.SetColumnCount(v); });
}

}  // namespace quendle::engine::layout
