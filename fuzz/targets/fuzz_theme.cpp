// A theme asset read over the game's themes (its base may be any of them, or the input itself,
// so that cycles are reachable), then made the theme of the game's layouts, built once with the
// default theme. A theme that fails is a ThemeError; one that reads answers each of its tokens
// through the read of the token's kind only, and replacing the default theme under the built
// trees either goes through or is a ThemeError; either way the default theme goes back in.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "ShippedAssets.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/LayoutContext.h"
#include "engine/layout/LayoutError.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/scene/Node.h"
#include "engine/theme/Theme.h"
#include "engine/theme/ThemeApplier.h"
#include "engine/theme/ThemeError.h"

namespace {

using namespace quendle::engine;
using theme::Theme;

constexpr const char* InputKey = "FuzzTheme";

// Whether reading `name` as `kind` succeeds; false when the theme refuses it.
bool Reads(const Theme& theme, const std::string& name, Theme::TokenKind kind) {
    try {
        switch (kind) {
            case Theme::TokenKind::Number:
                (void)theme.Number(name);
                break;
            case Theme::TokenKind::Colour:
                (void)theme.Color(name);
                break;
            case Theme::TokenKind::Vector:
                (void)theme.Vector(name);
                break;
            case Theme::TokenKind::Padding:
                return false;  // code reads no paddings
        }
        return true;
    } catch (const theme::ThemeError&) {
        return false;
    }
}

// Every layout of the game made of the engine's components alone (its parts, mostly), built
// with the default theme and kept: their token-bound properties are what a switch sets.
std::vector<std::unique_ptr<scene::Node>> BuildShippedParts(theme::ThemeApplier& themes) {
    static layout::ComponentRegistry registry;
    registry.RegisterEngineComponents();
    static const AssetTexts layouts = ShippedAssets(assets::AssetKind::Layout);
    layout::LayoutContext context;
    context.theme = &themes;
    context.layouts = [](const std::string& key) { return FindText(layouts, key); };
    std::vector<std::unique_ptr<scene::Node>> trees;
    for (const auto& [key, text] : layouts) {
        try {
            trees.push_back(layout::ScreenLayout::Parse(key, text, registry, context)->Build());
        } catch (const layout::LayoutError&) {
            // A screen with the game's own components: not needed here.
        }
    }
    FUZZ_CHECK(!trees.empty());
    return trees;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const AssetTexts themeTexts = ShippedAssets(assets::AssetKind::Theme);
    static const auto standard = Theme::Parse(
        std::string(Theme::DefaultKey), *FindText(themeTexts, std::string(Theme::DefaultKey)));
    static theme::ThemeApplier themes(standard);
    static const auto trees = BuildShippedParts(themes);

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<const Theme> read;
    try {
        read = Theme::Parse(InputKey, text, [&text](const std::string& key) {
            return key == InputKey ? std::optional<std::string>(text) : FindText(themeTexts, key);
        });
    } catch (const theme::ThemeError&) {
        return 0;  // the documented outcome of a bad theme
    }
    for (const std::string& name : read->TokenNames()) {
        const auto kind = read->KindOf(name);
        FUZZ_CHECK(kind.has_value());
        FUZZ_CHECK(read->Find(name) != nullptr);
        for (const auto other :
             {Theme::TokenKind::Number, Theme::TokenKind::Colour, Theme::TokenKind::Vector}) {
            FUZZ_CHECK(Reads(*read, name, other) == (other == *kind));
        }
    }
    try {
        themes.Apply(read);
        FUZZ_CHECK(themes.Current() == read);
    } catch (const theme::ThemeError&) {
        // It lacks a token the built trees use, or gives one of another kind or value.
    }
    themes.Apply(standard);
    FUZZ_CHECK(themes.Current() == standard);
    return 0;
}
