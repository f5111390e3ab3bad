// A screen layout asset read against the engine's component registry, with a few layouts to
// instance (the input itself among them, so that cycles are reachable) and a theme for its
// tokens. A layout that fails is a LayoutError; one that parses must build, and a theme switch
// over the built tree either goes through or is a ThemeError.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "core_game/screen/GameViewComponents.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/LayoutContext.h"
#include "engine/layout/LayoutError.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/theme/Theme.h"
#include "engine/theme/ThemeApplier.h"
#include "engine/theme/ThemeError.h"
#include "engine/ui/gallery/ComponentGallery.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quendle::engine::layout;
    // The engine's components, the game screens' and the gallery's controller, as the game
    // registers them.
    static ComponentRegistry& registry = [] {
        auto& global = ComponentRegistry::Global();
        quendle::core_game::screen::RegisterGameViewComponents(global);
        quendle::engine::ui::gallery::ComponentGallery::Register(global);
        return std::ref(global);
    }();
    static const auto fuzzTheme = theme::Theme::Parse("Fuzz", FuzzTokens);
    static const auto otherTheme = theme::Theme::Parse("Other", OtherTokens);
    static theme::ThemeApplier themes(fuzzTheme);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LayoutContext context;
    context.theme = &themes;
    context.layouts = [text](const std::string& key) -> std::optional<std::string> {
        if (key == InputKey) {
            return std::string(text);
        }
        const auto it = Parts.find(key);
        return it == Parts.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    try {
        const auto layout = ScreenLayout::Parse(InputKey, text, registry, context);
        FUZZ_CHECK(layout != nullptr);
        const auto tree = layout->Build();
        FUZZ_CHECK(tree != nullptr);
        themes.Apply(otherTheme);
        themes.Apply(fuzzTheme);
    } catch (const LayoutError& error) {
        // The documented outcome of a bad layout. FUZZ_VERBOSE=1 shows why (to check the seeds).
        static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
        if (verbose) {
            std::fprintf(stderr, "layout refused: %s\n", error.what());
        }
    } catch (const theme::ThemeError& error) {
        // A token value the other theme gives that a property refuses.
        static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
        if (verbose) {
            std::fprintf(stderr, "theme refused: %s\n", error.what());
        }
    }
    return 0;
}
