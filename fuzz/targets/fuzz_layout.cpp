// A screen layout asset read against the engine's component registry. A layout that fails is a
// LayoutError; one that parses must build.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "core_game/screen/GameViewComponents.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/LayoutError.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/ui/gallery/ComponentGallery.h"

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
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto layout = ScreenLayout::Parse("FuzzScreen", text, registry);
        FUZZ_CHECK(layout != nullptr);
        const auto tree = layout->Build();
        FUZZ_CHECK(tree != nullptr);
    } catch (const LayoutError& error) {
        // The documented outcome of a bad layout. FUZZ_VERBOSE=1 shows why (to check the seeds).
        static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
        if (verbose) {
            std::fprintf(stderr, "layout refused: %s\n", error.what());
        }
    }
    return 0;
}
