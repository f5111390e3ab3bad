/*
 * Tests switching themes on live scene trees built from a JSON layout. Properties written as
 * tokens are bound to the ThemeApplier when the layout is instantiated; Apply checks the new theme
 * against those bindings, sets the bound properties again and then tells the listeners. The
 * fixture provides a light theme, a dark one based on it, and a card layout with five token-bound
 * properties, and the tests count bindings and listeners as trees are built and destroyed. A theme
 * has to be in effect before a layout with tokens is parsed, so the setup applies the light one
 * first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/LayoutContext.h"
#include "engine/layout/LayoutError.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/scene/Scene.h"
#include "engine/theme/IThemeListener.h"
#include "engine/theme/Theme.h"
#include "engine/theme/ThemeApplier.h"
#include "engine/theme/ThemeError.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"

namespace quendle::engine::theme {
namespace {

using render::Color;

/// A picture that colours itself from code: it reads the theme when told of a switch, and
/// notes what the layout's own properties were by then.
class Swatch : public scene::Component, public IThemeListener {
public:
    // Records the order of switches and the face colour at the moment of the call, which lets a
    // test prove that bound properties are set before listeners run. The node must also have an
    // Image, since its colour is read without a null check.
    void OnThemeChanged(const Theme& theme) override {
        seen.push_back(theme.Key());
        fill = theme.Color("accent");
        faceWhenTold = GetComponent<ui::Image>()->GetColor();
        if (then) {
            then();
        }
    }
    std::function<void()> then;  // what else the listener does when told
    // Keys of the themes this component was told about, oldest first.
    std::vector<std::string> seen;
    // Taken from the theme by code, not bound by the layout, so it changes through OnThemeChanged
    // alone.
    Color fill;
    Color faceWhenTold;
};

// Five properties are tokens: the Image's colour, radius and shadow offset, and the Title's colour
// and font size. The shadow colour, the title's text and everything on Stamp are literals, which a
// switch must leave alone.
constexpr const char* Card = R"({
  "name": "Card",
  "components": [{"type": "Image", "color": "$surface", "radius": "$radius.card",
                  "shadowOffset": "$shadow.offset", "shadowColor": "#00000040"},
                 {"type": "Swatch"}],
  "children": [
    {"name": "Title", "components": [{"type": "Label", "text": "HELLO", "color": "$ink",
                                       "fontSize": "$font.title"}]},
    {"name": "Stamp", "components": [{"type": "Image", "color": "#123456", "radius": 4}]}
  ]
})";

// Covers the card's five tokens and adds "accent", which the card does not bind but Swatch reads
// from code.
constexpr const char* LightJson = R"({"tokens": {"surface": "#FFFFFF", "ink": "#2C2C3E",
    "accent": "#007BFF", "radius.card": 56, "shadow.offset": [0, 12], "font.title": 60}})";

class ThemeSwitchTest : public ::testing::Test {
protected:
    // The order matters: component types are registered before the layout naming them is parsed,
    // and a theme is applied before its tokens have to be resolved.
    void SetUp() override {
        registry.RegisterEngineComponents();
        registry.Register<Swatch>("Swatch");
        light = Theme::Parse("Light", LightJson);
        // Dark overrides four tokens and takes "shadow.offset" and "font.title" from its base. The
        // callback supplies the base's JSON and returns Light's whatever name it is asked for.
        dark = Theme::Parse("Dark", R"({"base": "Light", "tokens": {
            "surface": "#1C1C24", "ink": "#F2F2F7", "accent": "#FF9500", "radius.card": 40}})",
                            [](const std::string&) { return std::string(LightJson); });
        themes.Apply(light);
        layout = layout::ScreenLayout::Parse("Card", Card, registry, {{}, &themes});
    }

    layout::ComponentRegistry registry;
    ThemeApplier themes;
    std::shared_ptr<const Theme> light;
    std::shared_ptr<const Theme> dark;
    std::shared_ptr<const layout::ScreenLayout> layout;
    // Declared last and so destroyed first, while the applier that its nodes are bound to still
    // exists.
    scene::Scene scene;
};

TEST_F(ThemeSwitchTest, ASwitchSetsExactlyTheTokenBoundPropertiesAgainThenTellsTheListeners) {
    scene::Node& card = layout->Instantiate(scene);
    auto* face = card.GetComponent<ui::Image>();
    auto* title = card.Find("Title")->GetComponent<ui::Label>();
    auto* stamp = card.Find("Stamp")->GetComponent<ui::Image>();
    auto* swatch = card.GetComponent<Swatch>();
    EXPECT_EQ(face->GetColor(), Color::White());
    EXPECT_FLOAT_EQ(face->CornerRadius(), 56.0F);
    EXPECT_EQ(face->ShadowOffset(), (geometry::Vector2{0, 12}));
    EXPECT_FLOAT_EQ(title->FontSize(), 60.0F);
    EXPECT_TRUE(swatch->seen.empty()) << "building is not a switch";
    // One binding for each token in the card; the literals add none.
    EXPECT_EQ(themes.BindingCount(), 5U);

    // Code changes a property set from a literal and one set from a token.
    stamp->SetColor(Color::Black());
    title->SetText("CHANGED");
    // Clears the mark left by building and editing, so that a dirty scene further down can come
    // only from the switch.
    scene.ClearDirty();

    themes.Apply(dark);
    EXPECT_EQ(themes.Current(), dark);
    EXPECT_EQ(face->GetColor(), Color::FromHex(0x1C1C24FF));
    EXPECT_FLOAT_EQ(face->CornerRadius(), 40.0F);
    EXPECT_EQ(face->ShadowOffset(), (geometry::Vector2{0, 12})) << "Dark keeps Light's";
    EXPECT_EQ(title->GetColor(), Color::FromHex(0xF2F2F7FF));
    EXPECT_FLOAT_EQ(title->FontSize(), 60.0F);
    EXPECT_EQ(face->ShadowColor(), Color::FromHex(0x00000040)) << "a literal is left alone";
    EXPECT_EQ(stamp->GetColor(), Color::Black()) << "so is what code set on it";
    EXPECT_FLOAT_EQ(stamp->CornerRadius(), 4.0F);
    EXPECT_EQ(title->Text(), "CHANGED");
    EXPECT_TRUE(scene.IsDirty()) << "the switch is drawn in the next frame";

    EXPECT_EQ(swatch->seen, (std::vector<std::string>{"Dark"}));
    EXPECT_EQ(swatch->fill, Color::FromHex(0xFF9500FF)) << "code reads the new theme";
    EXPECT_EQ(swatch->faceWhenTold, Color::FromHex(0x1C1C24FF))
        << "listeners run after every bound property is set";

    // A tree built after the switch takes the theme in effect.
    scene::Node& second = layout->Instantiate(scene);
    // The layout was parsed under Light, yet this tree comes out dark: token values are looked up
    // at instantiation and not fixed at parse time.
    EXPECT_EQ(second.GetComponent<ui::Image>()->GetColor(), Color::FromHex(0x1C1C24FF));
    themes.Apply(light);
    EXPECT_EQ(second.GetComponent<ui::Image>()->GetColor(), Color::White());
    EXPECT_EQ(face->GetColor(), Color::White());
    EXPECT_EQ(swatch->seen, (std::vector<std::string>{"Dark", "Light"}));
    // The second card was built while Dark was in effect, and building does not notify, so its
    // list starts with the later switch to Light.
    EXPECT_EQ(second.GetComponent<Swatch>()->seen, (std::vector<std::string>{"Light"}));
}

// A switch's two state colours come from tokens one at a time: a theme switch recolours its
// track for the state it is in (the track's own colour is set first, then the switch's), and
// setting one state colour keeps the other.
TEST_F(ThemeSwitchTest, ASwitchsStateColoursFollowTheThemeInEitherState) {
    // The toggle targets the Image on its own node, so the Image's bound colour and the toggle's
    // state colours both write to the same track.
    const auto switchLayout = layout::ScreenLayout::Parse("Switch", R"({"components": [
        {"type": "Image", "color": "$surface"},
        {"type": "Toggle", "isOn": true, "offColor": "$surface", "onColor": "$accent",
         "refs": {"targetGraphic": "."}}]})",
                                                          registry, {{}, &themes});
    scene::Node& node = switchLayout->Instantiate(scene);
    auto* track = node.GetComponent<ui::Image>();
    auto* toggle = node.GetComponent<ui::Toggle>();
    // The toggle starts on, so the accent shows although the Image itself is bound to the surface
    // colour.
    EXPECT_EQ(track->GetColor(), Color::FromHex(0x007BFFFF));
    EXPECT_EQ(toggle->OffColor(), Color::White());

    themes.Apply(dark);
    // Had the Image's binding been set last, the track would show Dark's surface colour here and
    // not its accent.
    EXPECT_EQ(track->GetColor(), Color::FromHex(0xFF9500FF)) << "on, in the new theme";
    toggle->SetIsOn(false);
    EXPECT_EQ(track->GetColor(), Color::FromHex(0x1C1C24FF)) << "off, in the new theme";
    themes.Apply(light);
    // This switch happens while the toggle is off, so the track takes the off colour; turning it
    // on afterwards shows that the on colour was updated as well.
    EXPECT_EQ(track->GetColor(), Color::White());
    toggle->SetIsOn(true);
    EXPECT_EQ(track->GetColor(), Color::FromHex(0x007BFFFF));
}

TEST_F(ThemeSwitchTest, EachPropertyNamesTheTokenItWasSetFrom) {
    scene::Node& card = layout->Instantiate(scene);
    const auto* face = card.GetComponent<ui::Image>();
    const auto* title = card.Find("Title")->GetComponent<ui::Label>();
    const auto* stamp = card.Find("Stamp")->GetComponent<ui::Image>();
    // BoundToken gives a null pointer for a property that is not set from a token; the helper
    // turns that into "(none)" so that both outcomes compare as strings.
    const auto token = [&](const scene::Component& component, std::string_view property) {
        const std::string* name = themes.BoundToken(component, property);
        return name ? *name : std::string("(none)");
    };
    EXPECT_EQ(token(*face, "color"), "surface");
    EXPECT_EQ(token(*face, "radius"), "radius.card");
    EXPECT_EQ(token(*face, "shadowColor"), "(none)") << "a literal";
    EXPECT_EQ(token(*title, "color"), "ink");
    EXPECT_EQ(token(*title, "fontSize"), "font.title");
    EXPECT_EQ(token(*stamp, "color"), "(none)");
    // A property name that the label does not have is answered like an unbound one, with no
    // exception.
    EXPECT_EQ(token(*title, "colour"), "(none)");

    // Another tree of the same layout has bindings of its own.
    const scene::Node& second = layout->Instantiate(scene);
    EXPECT_EQ(token(*second.GetComponent<ui::Image>(), "color"), "surface");
}

TEST_F(ThemeSwitchTest, DestroyedNodesDropTheirBindingsAndListeners) {
    scene::Node& kept = layout->Instantiate(scene);
    scene::Node& dropped = layout->Instantiate(scene);
    scene::Node& deferred = layout->Instantiate(scene);
    // Three cards with 5 bindings and one listening Swatch each.
    EXPECT_EQ(themes.BindingCount(), 15U);
    EXPECT_EQ(themes.ListenerCount(), 3U);

    scene.DestroyImmediate(dropped);
    // Destroy is deferred until FlushDestroyed runs, whereas DestroyImmediate above takes effect
    // at once, so the counts below cover both ways.
    scene.Destroy(*deferred.Find("Title"));
    scene.FlushDestroyed();
    // From 15, the dropped card takes 5 and the title takes 2, its colour and its font size.
    EXPECT_EQ(themes.BindingCount(), 8U);  // 5 + the card of `deferred` without its title
    // The dropped card's Swatch is gone; the title had no listener, so `deferred` is still told of
    // switches.
    EXPECT_EQ(themes.ListenerCount(), 2U);

    themes.Apply(dark);  // touches only what is alive (the asan preset sees any other access)
    EXPECT_EQ(kept.GetComponent<ui::Image>()->GetColor(), Color::FromHex(0x1C1C24FF));
    EXPECT_EQ(deferred.GetComponent<ui::Image>()->GetColor(), Color::FromHex(0x1C1C24FF));
    EXPECT_EQ(kept.GetComponent<Swatch>()->seen, (std::vector<std::string>{"Dark"}));

    // A listener that destroys a screen whose listener comes after it, and switches the theme
    // again, when told: the destroyed one is not called (the asan preset sees it if it is).
    kept.GetComponent<Swatch>()->then = [&] {
        // Guards against endless recursion. The nested Apply calls this listener again, but by
        // then the current theme is dark, so the second call does nothing.
        if (themes.Current() == light) {
            scene.DestroyImmediate(deferred);
            themes.Apply(dark);
        }
    };
    themes.Apply(light);
    // The nested switch is recorded after the one that caused it: Light arrives, its handler
    // applies Dark, and Dark arrives before the outer Apply returns.
    EXPECT_EQ(kept.GetComponent<Swatch>()->seen,
              (std::vector<std::string>{"Dark", "Light", "Dark"}));
    // The outer switch to Light does not overwrite the nested one: the properties end up in the
    // theme applied last.
    EXPECT_EQ(kept.GetComponent<ui::Image>()->GetColor(), Color::FromHex(0x1C1C24FF));
    EXPECT_EQ(themes.ListenerCount(), 1U);

    kept.GetComponent<Swatch>()->then = nullptr;
    scene.DestroyImmediate(kept);
    // With no tree left, applying a theme still works and simply finds nothing to set or tell.
    themes.Apply(light);
    EXPECT_EQ(themes.BindingCount(), 0U);
    EXPECT_EQ(themes.ListenerCount(), 0U);
}

TEST_F(ThemeSwitchTest, AThemeThatCannotReplaceTheCurrentOneChangesNothing) {
    scene::Node& card = layout->Instantiate(scene);
    // Has the card's first token, "surface", but lacks the others, so the radius is the first
    // property it cannot supply.
    const auto partial = Theme::Parse("Partial", R"({"tokens": {"surface": "#000000"}})");
    // Has all the names the card needs, but its "radius.card" is a pair where Light has a single
    // number.
    const auto odd = Theme::Parse("Odd", R"({"tokens": {"surface": "#000000", "ink": "#000000",
        "radius.card": [1, 2], "shadow.offset": [0, 0], "font.title": 10, "accent": "#000000"}})");
    try {
        themes.Apply(partial);
        ADD_FAILURE() << "applied";
    } catch (const ThemeError& e) {
        // The message names the theme, the missing token, and the node and property bound to it,
        // which is what is needed to find the gap.
        EXPECT_NE(
            std::string(e.what()).find("theme \"Partial\" cannot be applied: it has no token "
                                       "\"radius.card\", which \"Card\" (radius) is set from"),
            std::string::npos)
            << e.what();
    }
    try {
        themes.Apply(odd);
        ADD_FAILURE() << "applied";
    } catch (const ThemeError& e) {
        EXPECT_NE(std::string(e.what()).find("its token \"radius.card\" is of another kind than "
                                             "in \"Light\""),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(themes.Current(), light);
    // Both rejected themes have a black surface, so a face that is still white shows that the
    // whole theme is checked before any property is set.
    EXPECT_EQ(card.GetComponent<ui::Image>()->GetColor(), Color::White());
    EXPECT_TRUE(card.GetComponent<Swatch>()->seen.empty());
}

TEST_F(ThemeSwitchTest, ComponentsMadeByCodeListenWhenTheyAsk) {
    scene::Node& root = scene.CreateRoot("Code");
    auto& swatch = root.AddComponent<Swatch>();
    // Needed because Swatch reads the Image's colour when told. It may be added after Swatch,
    // since it is looked up at the time of the switch.
    root.AddComponent<ui::Image>();
    // A component added by code is not subscribed by a layout and has to ask. The same object is
    // given for both arguments, being a component as well as a listener.
    themes.Listen(swatch, swatch);
    themes.Apply(dark);
    EXPECT_EQ(swatch.seen, (std::vector<std::string>{"Dark"}));
    EXPECT_EQ(swatch.fill, Color::FromHex(0xFF9500FF));
}

TEST_F(ThemeSwitchTest, WithoutAThemeATokenCannotBeResolved) {
    // A fresh applier on which nothing was applied; the fixture's own one already has Light and
    // would resolve the tokens.
    ThemeApplier none;
    try {
        layout::ScreenLayout::Parse("Card", Card, registry, {{}, &none});
        ADD_FAILURE() << "parsed";
    } catch (const layout::LayoutError& e) {
        // The whole text is compared, including the JSON path to the property. The error comes
        // from Parse, before any node is built, and concerns the first token in the card.
        EXPECT_STREQ(e.what(),
                     "$.components[0].color: unknown token \"$surface\": no theme is "
                     "applied");
    }
}

}  // namespace
}  // namespace quendle::engine::theme
