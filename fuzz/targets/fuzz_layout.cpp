// A screen layout asset read against the component registry as the game fills it, with layouts
// to instance (a few of its own, the game's, and the input itself, so that cycles are reachable)
// and a theme for its tokens (the game's Light theme with a few more). A layout that fails is a
// LayoutError; one that parses must build, and a theme switch over the built tree (to another
// set of the same tokens, and to each theme of the game) either goes through or is a ThemeError.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "ShippedAssets.h"
#include "engine/container/DiContainer.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/LayoutContext.h"
#include "engine/layout/LayoutError.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/theme/Theme.h"
#include "engine/theme/ThemeApplier.h"
#include "engine/theme/ThemeError.h"
#include "engine/ui/gallery/ComponentGallery.h"
#include "installers/ProjectInstaller.h"
#include "main/app/GameApplication.h"

namespace {

using namespace quendle::engine;

constexpr const char* InputKey = "FuzzScreen";

// Layouts the input may instance: parameters, tokens, a nested instance passing one on.
const std::map<std::string, std::string, std::less<>> Parts = {
    {"Key", R"({"parameters": {"caption": "", "tint": "$accent"},
                "rect": {"size": [120, 120]},
                "components": [{"type": "Image", "color": "@tint", "radius": "$radius"},
                               {"type": "Button", "refs": {"targetGraphic": "."}}],
                "children": [{"name": "Caption", "components": [
                  {"type": "Label", "text": "@caption", "fontSize": "$font"}]}]})"},
    {"Row", R"({"parameters": {"first": "1"},
                "components": [{"type": "HorizontalLayoutGroup", "spacing": 8}],
                "children": [{"name": "K1", "layout": "Key", "parameters": {"caption": "@first"}},
                             {"name": "K2", "layout": "Key",
                              "overrides": {"Caption#Label.color": "$ink"}}]})"},
};

constexpr const char* FuzzTokens = R"({"tokens": {"accent": "#007BFF", "ink": "#2C2C3E",
    "radius": 24, "font": 40, "offset": [0, 12], "inset": [1, 2, 3, 4]}})";
constexpr const char* OtherTokens = R"({"tokens": {"accent": "#FF9500", "ink": "#F2F2F7",
    "radius": 8, "font": 52, "offset": [0, 4], "inset": [0, 0, 0, 0]}})";

// `tokens` over the game's theme `base`.
std::shared_ptr<const theme::Theme> ReadTheme(const std::string& key, const char* tokens,
                                              const std::string& base, const AssetTexts& themes) {
    nlohmann::json json = nlohmann::json::parse(tokens);
    json["base"] = base;
    return theme::Theme::Parse(key, json.dump(),
                               [&themes](const std::string& k) { return FindText(themes, k); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quendle::engine::layout;
    // The components as the game registers them: the application's, those its modules register
    // as the project's installer installs them, and the gallery's controller.
    static ComponentRegistry& registry = [] {
        quendle::main::app::GameApplication::RegisterLayoutComponents();
        quendle::engine::container::DiContainer container;
        quendle::installers::ProjectInstaller().InstallBindings(container);
        auto& global = ComponentRegistry::Global();
        quendle::engine::ui::gallery::ComponentGallery::Register(global);
        return std::ref(global);
    }();
    static const AssetTexts layouts = ShippedAssets(assets::AssetKind::Layout);
    static const AssetTexts themeTexts = ShippedAssets(assets::AssetKind::Theme);
    static const auto fuzzTheme = ReadTheme("Fuzz", FuzzTokens, "Light", themeTexts);
    // The themes a built tree switches to, in turn, before it goes back to the first.
    static const auto switches = [] {
        std::vector<std::shared_ptr<const theme::Theme>> themes{
            ReadTheme("Other", OtherTokens, "Light", themeTexts)};
        for (const auto& [key, text] : themeTexts) {
            themes.push_back(ReadTheme("Fuzz" + key, FuzzTokens, key, themeTexts));
        }
        return themes;
    }();
    static theme::ThemeApplier themes(fuzzTheme);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LayoutContext context;
    context.theme = &themes;
    context.layouts = [text](const std::string& key) -> std::optional<std::string> {
        if (key == InputKey) {
            return std::string(text);
        }
        const auto it = Parts.find(key);
        return it != Parts.end() ? std::optional<std::string>(it->second) : FindText(layouts, key);
    };
    try {
        const auto layout = ScreenLayout::Parse(InputKey, text, registry, context);
        FUZZ_CHECK(layout != nullptr);
        const auto tree = layout->Build();
        FUZZ_CHECK(tree != nullptr);
        for (const auto& other : switches) {
            themes.Apply(other);
        }
        themes.Apply(fuzzTheme);
    } catch (const LayoutError& error) {
        // The documented outcome of a bad layout. FUZZ_VERBOSE=1 shows why (to check the seeds).
        static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
        if (verbose) {
            std::fprintf(stderr, "layout refused: %s\n", error.what());
        }
    } catch (const theme::ThemeError& error) {
        // A token value another theme gives that a property refuses.
        static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
        if (verbose) {
            std::fprintf(stderr, "theme refused: %s\n", error.what());
        }
    }
    // The next input is read in the first theme again (the tree is gone: nothing refuses it).
    if (themes.Current() != fuzzTheme) {
        themes.Apply(fuzzTheme);
    }
    return 0;
}
