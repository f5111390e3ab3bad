/*
 * Checks how a theme is parsed from JSON text: tokens inherited through a chain of bases, typed
 * reads of those tokens, and the ThemeError message for each kind of malformed text. The sample
 * themes sit in one map from key to JSON text, and a resolver made over such a map supplies the
 * text of a base when Parse asks for it. The first test reads well-formed themes; the second adds
 * broken ones to a copy of the map and compares messages.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/theme/Theme.h"
#include "engine/theme/ThemeError.h"

namespace quendle::engine::theme {
namespace {

// Darker builds on Dark and Dark on Light, so parsing Darker resolves two levels. Both surface and
// ink are set twice along the chain, while accent-2 first appears in the middle, which lets one
// parse show overriding and inheriting at each level.
const std::map<std::string, std::string> Themes = {
    {"Light", R"({"tokens": {"surface": "#FFFFFF", "ink": "#2C2C3E", "radius.card": 56,
                             "shadow.offset": [0, 12], "inset": [1, 2, 3, 4]}})"},
    {"Dark", R"({"base": "Light", "tokens": {"surface": "#1C1C24", "accent-2": "#FF9500"}})"},
    {"Darker", R"({"base": "Dark",
                  // The parts of a theme may be marked out with comments.
                  "tokens": {"ink": "#000000" /* black */}})"},
};

// The resolver keeps a reference to the map, so the map must outlive it. A missing key gives
// nullopt, which Parse turns into the "unknown theme" message.
Theme::BaseResolver From(const std::map<std::string, std::string>& themes) {
    return [&themes](const std::string& key) -> std::optional<std::string> {
        const auto it = themes.find(key);
        return it == themes.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

TEST(ThemeTest, AThemeHoldsItsBasesTokensWithItsOwnOverThem) {
    const auto darker = Theme::Parse("Darker", Themes.at("Darker"), From(Themes));
    EXPECT_EQ(darker->Key(), "Darker");
    EXPECT_EQ(darker->BaseKey(), "Dark");
    // The three texts hold eight entries but only six names, since ink and surface each occur
    // twice. The names come back sorted, not in the order of the texts.
    EXPECT_EQ(darker->TokenNames(),
              (std::vector<std::string>{"accent-2", "ink", "inset", "radius.card", "shadow.offset",
                                        "surface"}));
    // Six hex digits in a theme mean an opaque colour: "#000000" equals 0x000000FF, with the alpha
    // in the last byte.
    EXPECT_EQ(darker->Color("ink"), render::Color::FromHex(0x000000FF)) << "its own";
    EXPECT_EQ(darker->Color("surface"), render::Color::FromHex(0x1C1C24FF)) << "its base's";
    EXPECT_EQ(darker->Color("accent-2"), render::Color::FromHex(0xFF9500FF));
    EXPECT_FLOAT_EQ(darker->Number("radius.card"), 56.0F) << "the base's base's";
    // The length of an array picks its kind: [0, 12] is a vector and the four numbers of inset are
    // a padding.
    EXPECT_EQ(darker->Vector("shadow.offset"), (geometry::Vector2{0, 12}));
    EXPECT_EQ(darker->KindOf("inset"), Theme::TokenKind::Padding);
    // Find answers null for a missing token, whereas the typed readers further down throw.
    EXPECT_EQ(darker->Find("nothing"), nullptr);

    // No resolver is needed here, because Light names no base.
    const auto light = Theme::Parse("Light", Themes.at("Light"));
    EXPECT_EQ(light->BaseKey(), "");
    EXPECT_EQ(light->Color("surface"), render::Color::White()) << "a base is not changed";

    // Returns the message of the ThemeError a read throws. A read that throws nothing gives "no
    // fault", which then shows up as a mismatch.
    const auto message = [&](auto read) -> std::string {
        try {
            read();
        } catch (const ThemeError& e) {
            return e.what();
        }
        return "no fault";
    };
    EXPECT_EQ(message([&] { light->Color("correct"); }),
              "theme \"Light\" has no token \"correct\"");
    EXPECT_EQ(message([&] { light->Number("ink"); }),
              "token \"ink\" of theme \"Light\" is not a number");
    EXPECT_EQ(message([&] { light->Vector("radius.card"); }),
              "token \"radius.card\" of theme \"Light\" is not a vector [x, y]");
}

TEST(ThemeTest, AMalformedThemeNamesTheJsonPathAndTheChainOfBases) {
    struct Case {
        const char* text;
        std::string expected;
    };
    // A copy, so the broken themes stay out of the shared map.
    auto themes = Themes;
    themes["Loop"] = R"({"base": "Loop2"})";
    themes["Loop2"] = R"({"base": "Loop"})";
    themes["Broken"] = R"({"tokens": {"ink": "ink"}})";
    // Each base that fails puts its own "$.base (theme ...)" before the inner message, so the text
    // leads from the outer theme down to the fault. The cycle check comes before the lookup:
    // "Theme" is not in the map, yet naming it as a base reports a cycle.
    const Case cases[] = {
        {R"({"tokens": )", "$: not valid JSON"},
        {R"([])", "$: a theme must be a JSON object"},
        {R"({"colours": {}})", "$.colours: unknown theme member (known: base, tokens)"},
        {R"({"tokens": []})", "$.tokens: must be an object of tokens"},
        {R"({"tokens": {"ink dark": "#000000"}})",
         "$.tokens.ink dark: a token name is made of letters, digits, dots and dashes"},
        {R"({"tokens": {"ink": "#GG0000"}})", "$.tokens.ink: a token is a number, a colour"},
        {R"({"tokens": {"ink": "000000"}})", "$.tokens.ink: a token is a number, a colour"},
        {R"({"tokens": {"ink": {"r": 1}}})", "$.tokens.ink: a token is a number"},
        {R"({"tokens": {"offset": [1]}})", "$.tokens.offset: a token is a number"},
        {R"({"tokens": {"offset": [1, "2"]}})", "$.tokens.offset: a token is a number"},
        {R"({"tokens": {"on": true}})", "$.tokens.on: a token is a number"},
        {R"({"base": 3})", "$.base: the key of a theme is required"},
        {R"({"base": "Lihgt"})", "$.base: unknown theme \"Lihgt\""},
        {R"({"base": "Loop"})",
         "$.base (theme \"Loop\"): $.base (theme \"Loop2\"): $.base: theme "
         "cycle: Theme -> Loop -> Loop2 -> Loop"},
        {R"({"base": "Theme"})", "$.base: theme cycle: Theme -> Theme"},
        {R"({"base": "Broken"})", "$.base (theme \"Broken\"): $.tokens.ink: a token is"},
        {R"({"base": "Light", "tokens": {"radius.card": "#000000"}})",
         "$.tokens.radius.card: \"radius.card\" is a number in the base theme; a theme keeps the "
         "kinds of its base's tokens"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // The key matters: it is the first link in the chains that the cycle messages print.
            Theme::Parse("Theme", c.text, From(themes));
            ADD_FAILURE() << "parsed";
        } catch (const ThemeError& e) {
            // A search limited to position 0 tests for a prefix, so an expected text may stop
            // before the message does.
            EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0U) << e.what();
        }
    }
    try {
        Theme::Parse("Dark", Themes.at("Dark"));
        ADD_FAILURE() << "parsed";
    } catch (const ThemeError& e) {
        EXPECT_STREQ(e.what(),
                     "$.base: a base theme is read from the assets folder, and there "
                     "is none");
    }
}

}  // namespace
}  // namespace quendle::engine::theme
