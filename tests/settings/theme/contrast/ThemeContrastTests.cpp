#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Contrast.h"
#include "ContrastPairs.h"
#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetIndex.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/FolderLayoutReader.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/scene/Scene.h"
#include "engine/theme/Theme.h"
#include "engine/theme/ThemeApplier.h"
#include "engine/tween/TweenManager.h"
#include "settings/theme/FolderThemeSource.h"
#include "settings/theme/ThemeChoice.h"
#include "support/ShippedAssets.h"

namespace quendle::settings::theme::testing {
namespace {

using engine::render::Color;

TEST(ContrastRatio, IsTheWcagRatioOfRelativeLuminances) {
    const struct {
        Color a;
        Color b;
        double ratio;
    } cases[] = {
        {Color::Black(), Color::White(), 21.0},
        {Color::White(), Color::Black(), 21.0},
        {Color::FromHex(0x777777FF), Color::White(), 4.48},
        {Color::FromHex(0x007BFFFF), Color::White(), 3.98},
        {Color::FromHex(0x2C2C3EFF), Color::FromHex(0xF4F5FAFF), 12.55},
        {Color::FromHex(0xE5484DFF), Color::FromHex(0xE5484DFF), 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.005) << Hex(c.a) << " on " << Hex(c.b);
    }
    EXPECT_NEAR(RelativeLuminance(Color::FromHex(0x808080FF)), 0.2159, 0.0001);
    EXPECT_EQ(Over(Color::Black().WithAlpha(0.5F), Color::White()).R8(), 128);
}

// The shipped assets folder: every theme and every layout, read as the game reads them, each
// layout built in each theme (the theme applied before the layout is read, as at a start).
class ShippedContrast : public ::testing::Test {
protected:
    // The component gallery (`--gallery`) shows the engine's components to developers, in
    // sample colours of its own; players never see it.
    static constexpr const char* DevelopmentGallery = "Gallery";

    static void SetUpTestSuite() { tests::GameComponentRegistry(); }

    void SetUp() override {
        folder = std::make_shared<engine::assets::AssetFiles>(
            engine::assets::AssetIndex::Scan(std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets"));
        themes = tests::AssetKeysOf(*folder, engine::assets::AssetKind::Theme);
        layouts = tests::AssetKeysOf(*folder, engine::assets::AssetKind::Layout);
        std::erase(layouts, DevelopmentGallery);
    }

    struct Built {
        std::unique_ptr<engine::scene::Scene> scene;
        std::unique_ptr<engine::theme::ThemeApplier> applier;
        engine::scene::Node* root = nullptr;
    };

    Built Build(const std::string& layoutKey, const std::string& themeKey) const {
        Built built;
        built.applier =
            std::make_unique<engine::theme::ThemeApplier>(FolderThemeSource(folder).Load(themeKey));
        engine::layout::LayoutContext context;
        context.theme = built.applier.get();
        context.layouts = engine::layout::FolderLayoutReader::Resolver(folder);
        const auto source =
            folder->Read(layoutKey, engine::assets::AssetKind::Layout, "screen layout");
        const auto layout = engine::layout::ScreenLayout::Parse(
            layoutKey, source.text, engine::layout::ComponentRegistry::Global(), context);
        built.scene = std::make_unique<engine::scene::Scene>();
        built.root = &built.scene->AddRoot(layout->Build());
        built.scene->EnsureLayout();
        return built;
    }

    std::shared_ptr<engine::assets::AssetFiles> folder;
    std::vector<std::string> themes;
    std::vector<std::string> layouts;
    engine::tween::TweenManager tweens;
    engine::tween::TweenManager::CurrentScope tweenScope{tweens};
};

// A screen with one case of each way a text meets what it is drawn on.
constexpr const char* FixtureTheme = R"({"tokens": {"background": "#F4F5FA", "surface": "#FFFFFF",
    "ink": "#2C2C3E", "accent": "#007BFF", "on-accent": "#FFFFFF", "accent.soft": "#E3EEFF",
    "correct": "#22A06B", "correct.soft": "#DDF5E8"}})";
constexpr const char* FixtureLayout = R"({
  "name": "Screen",
  "components": [{"type": "Image", "color": "$background"}],
  "children": [
    {"name": "Card", "rect": {"box": [0, 0, 500, 500]},
     "components": [{"type": "Image", "color": "$surface"}],
     "children": [{"name": "Title", "components": [{"type": "Label", "color": "$ink"}]}]},
    {"name": "Stamp", "rect": {"box": [0, 600, 200, 200]},
     "components": [{"type": "Image", "color": "$accent"}]},
    {"name": "Over", "rect": {"box": [0, 600, 200, 200]},
     "components": [{"type": "Label", "color": "$on-accent", "fontSize": 80}]},
    {"name": "Beside", "rect": {"box": [300, 600, 200, 200]},
     "components": [{"type": "Label", "color": "$ink"}]},
    {"name": "Dim", "rect": {"box": [0, 1000, 400, 400]},
     "components": [{"type": "Image", "color": "#00000080"}]},
    {"name": "Dimmed", "rect": {"box": [0, 1000, 400, 400]},
     "components": [{"type": "Label", "color": "#FFFFFF"}]},
    {"name": "Page", "active": false, "rect": {"box": [0, 1500, 400, 400]},
     "components": [{"type": "Image", "color": "$accent"}],
     "children": [{"name": "Inside", "components": [{"type": "Label", "color": "$on-accent"}]}]},
    {"name": "AfterPage", "rect": {"box": [0, 1500, 400, 400]},
     "components": [{"type": "Label", "color": "$ink"}]},
    {"name": "Shown", "rect": {"box": [600, 1500, 400, 400]},
     "components": [{"type": "Image", "color": "$accent"}],
     "children": [{"name": "Clear", "components": [{"type": "Label", "color": "#FFFFFF00"}]}]},
    {"name": "Instead", "active": false, "rect": {"box": [600, 1500, 400, 400]},
     "children": [{"name": "Text", "components": [{"type": "Label", "color": "$ink"}]}]},
    {"name": "Cell", "rect": {"box": [600, 600, 300, 300]},
     "components": [{"type": "Image", "color": "$surface"},
                    {"type": "Cell", "refs": {"bgCorrect": "Correct#CanvasGroup"}}],
     "children": [
       {"name": "Select", "components": [{"type": "CanvasGroup", "alpha": 0},
                                         {"type": "Image", "color": "$accent.soft"}]},
       {"name": "Correct", "components": [{"type": "CanvasGroup", "alpha": 0},
                                          {"type": "Image", "color": "$correct.soft"}],
        "children": [
          {"name": "Mark", "rect": {"anchor": [1, 0], "pivot": [1, 0], "size": [80, 80]},
           "components": [{"type": "Image", "color": "$correct"}],
           "children": [
             {"name": "Short", "rect": {"size": [30, 10]},
              "components": [{"type": "Image", "color": "$surface"}]},
             {"name": "Long", "rect": {"size": [50, 10]},
              "components": [{"type": "Image", "color": "$surface"}]}]}]},
       {"name": "Number", "components": [{"type": "Label", "color": "$ink"}]}]}
  ]
})";

TEST_F(ShippedContrast, PairsComeFromWhatIsDrawnBehindEachTextAndMark) {
    engine::theme::ThemeApplier applier(engine::theme::Theme::Parse("Fixture", FixtureTheme));
    const auto layout = engine::layout::ScreenLayout::Parse(
        "Screen", FixtureLayout, engine::layout::ComponentRegistry::Global(), {{}, &applier});
    engine::scene::Scene scene;
    const engine::scene::Node& root = scene.AddRoot(layout->Build());
    scene.EnsureLayout();

    std::vector<std::string> found;
    for (const ContrastPair& pair : FindContrastPairs(root, applier, Color::White())) {
        found.push_back((pair.kind == ContrastPair::Kind::Mark ? "mark " : "text ") +
                        pair.nodePath + ": " + pair.foregroundToken + " on " +
                        pair.backgroundToken + (pair.state.empty() ? "" : " with " + pair.state));
    }
    EXPECT_EQ(
        found,
        (std::vector<std::string>{
            "text Screen/Card/Title: $ink on $surface",
            "text Screen/Over: $on-accent on $accent",
            "text Screen/Beside: $ink on $background",
            "text Screen/Dimmed: #FFFFFFFF ($on-accent or $surface) on $background + #00000080",
            "text Screen/Page/Inside: $on-accent on $accent",
            "text Screen/AfterPage: $ink on $background",
            "text Screen/Instead/Text: $ink on $background",
            "mark Screen/Cell/Correct/Mark: $correct on $correct.soft",
            "mark Screen/Cell/Correct/Mark/Short: $surface on $correct",
            "mark Screen/Cell/Correct/Mark/Long: $surface on $correct",
            "text Screen/Cell/Number: $ink on $surface",
            "text Screen/Cell/Number: $ink on $accent.soft with Screen/Cell/Select",
            "text Screen/Cell/Number: $ink on $correct.soft with Screen/Cell/Correct",
        }));
}

TEST_F(ShippedContrast, EveryChoiceIsAThemeAndEveryThemeAChoice) {
    std::vector<std::string> keys;
    for (const ThemeChoice choice : ThemeChoices) {
        keys.emplace_back(ThemeKey(choice));
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(themes, keys);
}

// Each theme over Light sets every colour of Light itself, so that none is left light in a
// dark theme by accident (a new token of Light fails here until the others decide it), and
// sets no token Light lacks (no layout could use it).
TEST_F(ShippedContrast, EveryThemeDecidesEveryColourOfLight) {
    const auto light = FolderThemeSource(folder).Load(std::string(ThemeKey(ThemeChoice::Light)));
    for (const auto& themeKey : themes) {
        if (themeKey == light->Key()) {
            continue;
        }
        const auto own = nlohmann::json::parse(
            folder->Read(themeKey, engine::assets::AssetKind::Theme, "theme").text, nullptr, true,
            true);
        EXPECT_EQ(own.value("base", ""), light->Key()) << themeKey;
        const auto tokens = own.value("tokens", nlohmann::json::object());
        for (const auto& name : light->TokenNames()) {
            if (light->KindOf(name) == engine::theme::Theme::TokenKind::Colour) {
                EXPECT_TRUE(tokens.contains(name))
                    << "theme \"" << themeKey << "\" does not set Light's colour " << name;
            }
        }
        for (const auto& [name, value] : tokens.items()) {
            EXPECT_NE(light->Find(name), nullptr)
                << "theme \"" << themeKey << "\" sets " << name << ", which Light does not have";
        }
    }
}

// The ratio a pair needs (WCAG 2.x, level AA; AAA in High contrast) and what it is.
//
// Large text is WCAG's 18 pt, or 14 pt bold: 24 or 18.7 CSS pixels. The design width of 1080
// units spans the whole screen; on the narrowest phones the game is laid out for, 360 CSS
// pixels (density-independent points) wide, one CSS pixel is 3 design units. So a label is
// large from 72 units, or from 56 units in Bold (SemiBold, weight 600, is not bold). On wider
// screens and in the desktop window the same label is larger, never smaller.
struct Requirement {
    double ratio;
    std::string what;
};

constexpr float LargeTextSize = 72.0F;
constexpr float LargeBoldTextSize = 56.0F;

Requirement Needed(const ContrastPair& pair, bool highContrast) {
    if (pair.kind == ContrastPair::Kind::Mark) {
        return {highContrast ? 7.0 : 3.0, "a correct or wrong mark"};
    }
    const std::string size =
        std::to_string(static_cast<int>(pair.fontSize)) + " units" + (pair.bold ? " Bold" : "");
    const bool large =
        pair.fontSize >= LargeTextSize || (pair.bold && pair.fontSize >= LargeBoldTextSize);
    if (highContrast) {
        return {7.0, (large ? "large text, " : "text, ") + size};
    }
    return large ? Requirement{3.0, "large text, " + size} : Requirement{4.5, "text, " + size};
}

std::string Ratio(double ratio) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f:1", ratio);
    return text;
}

// Light keeps the look the game has always had, and some of its pairs fall short of those
// ratios; High contrast is the theme for the players who need them. This table holds each of
// Light's short pairs, by its tokens, at its ratio today: a Light pair below its ratio fails
// unless it is listed here at no higher a ratio, and a listed pair that is no longer short
// fails until it leaves the table, so the list only ever shrinks.
const std::map<std::string, double> LightShortfalls = {
    {"$accent on $accent.soft", 3.40},   {"$accent on $surface", 3.98},
    {"$correct on $correct.soft", 2.90}, {"$danger on $surface", 3.91},
    {"$on-accent on $accent", 3.98},     {"$on-accent on $danger", 3.91},
    {"$on-accent on $wrong", 3.91},      {"$positive on $surface", 3.33},
    {"$text on $background", 4.47},      {"$text on $background (beneath the layout)", 4.47},
    {"$text on $button.close", 4.36},    {"$text on $button.quiet", 4.12},
    {"$text on $chip.off", 4.20},        {"$text.faint on $background (beneath the layout)", 2.39},
    {"$text.faint on $surface", 2.61},   {"$wrong on $wrong.faint", 3.56},
};

TEST_F(ShippedContrast, EveryTextAndMarkIsReadableInEveryTheme) {
    std::map<std::string, double> lightShort;  // the lowest ratio of each short Light pair
    for (const auto& themeKey : themes) {
        const auto theme = FolderThemeSource(folder).Load(themeKey);
        const bool light = themeKey == ThemeKey(ThemeChoice::Light);
        const bool highContrast = themeKey == ThemeKey(ThemeChoice::HighContrast);
        for (const auto& layoutKey : layouts) {
            const Built built = Build(layoutKey, themeKey);
            for (const ContrastPair& pair :
                 FindContrastPairs(*built.root, *built.applier, theme->Color("background"))) {
                const double ratio = ContrastRatio(pair.foreground, pair.background);
                const Requirement needed = Needed(pair, highContrast);
                if (ratio >= needed.ratio) {
                    continue;
                }
                const std::string tokens = pair.foregroundToken + " on " + pair.backgroundToken;
                if (light) {
                    const auto [seen, first] = lightShort.try_emplace(tokens, ratio);
                    seen->second = std::min(seen->second, ratio);
                    const auto listed = LightShortfalls.find(tokens);
                    if (listed != LightShortfalls.end() && ratio >= listed->second - 0.005) {
                        continue;
                    }
                }
                ADD_FAILURE() << "layout \"" << layoutKey << "\", " << pair.nodePath << ": "
                              << tokens
                              << (pair.state.empty() ? "" : " (with " + pair.state + " shown)")
                              << " in theme \"" << themeKey << "\" is " << Ratio(ratio)
                              << ", below " << Ratio(needed.ratio) << " for " << needed.what;
            }
        }
    }
    for (const auto& [tokens, ratio] : LightShortfalls) {
        EXPECT_TRUE(lightShort.contains(tokens))
            << "Light's " << tokens << " (" << Ratio(ratio)
            << ") is no longer short anywhere: take it off the table";
    }
}

}  // namespace
}  // namespace quendle::settings::theme::testing
