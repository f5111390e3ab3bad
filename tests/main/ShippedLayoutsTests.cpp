// Every layout of the assets folder, read as the game reads it (its instances from the same
// folder, its components as the game registers them), builds with each theme of the folder in
// effect: a layout that names an unknown part, component or property, or a token that some theme
// lacks or gives a value of the wrong kind, fails here naming the layout, the theme and the fault.
// The test walks the folders, so a new layout or theme is covered as soon as it is there.

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetIndex.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/FolderLayoutReader.h"
#include "engine/layout/LayoutContext.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/theme/Theme.h"
#include "engine/theme/ThemeApplier.h"
#include "engine/theme/ThemeAssetTraits.h"
#include "support/ShippedAssets.h"

namespace quendle::main {
namespace {

namespace fs = std::filesystem;
using engine::assets::AssetKind;

TEST(ShippedLayoutsTest, EveryLayoutBuildsInEveryTheme) {
    const auto& registry = tests::GameComponentRegistry();
    const auto files = std::make_shared<const engine::assets::AssetFiles>(
        engine::assets::AssetIndex::Scan(fs::path(QUENDLE_SOURCE_DIR) / "assets"));
    const std::vector<std::string> layouts = tests::AssetKeysOf(*files, AssetKind::Layout);
    const std::vector<std::string> themes = tests::AssetKeysOf(*files, AssetKind::Theme);
    ASSERT_FALSE(layouts.empty());
    ASSERT_FALSE(themes.empty());
    const engine::layout::LayoutResolver resolver =
        engine::layout::FolderLayoutReader::Resolver(files);
    for (const std::string& themeKey : themes) {
        engine::theme::ThemeApplier theme(engine::assets::AssetTraits<engine::theme::Theme>::Read(
            files->Read(themeKey, AssetKind::Theme, "theme")));
        for (const std::string& key : layouts) {
            try {
                const auto layout = engine::layout::ScreenLayout::Parse(
                    key, files->Read(key, AssetKind::Layout, "layout").text, registry,
                    {resolver, &theme});
                EXPECT_NE(layout->Build(), nullptr);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "layout \"" << key << "\" in theme \"" << themeKey
                              << "\": " << e.what();
            }
        }
    }
}

}  // namespace
}  // namespace quendle::main
