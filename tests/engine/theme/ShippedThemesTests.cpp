#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetIndex.h"
#include "engine/theme/Theme.h"
#include "engine/theme/ThemeAssetTraits.h"

namespace quendle::engine::theme {
namespace {

// Every shipped theme reads, and can replace the default one: it has each of its tokens, of
// the same kind, so switching to it from any screen built with the default theme works.
TEST(ShippedThemesTest, EveryThemeReadsAndHasTheDefaultThemesTokens) {
    const auto files = std::make_shared<const assets::AssetFiles>(
        assets::AssetIndex::Scan(std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets"));
    const auto read = [&](const std::string& key) {
        return assets::AssetTraits<Theme>::Read(
            files->Read(key, assets::AssetKind::Theme, "theme"));
    };
    const auto standard = read(std::string(Theme::DefaultKey));
    EXPECT_FALSE(standard->TokenNames().empty());
    int themes = 0;
    for (const std::string& key : files->Index().Keys()) {
        if (!files->Has(key, assets::AssetKind::Theme)) {
            continue;
        }
        SCOPED_TRACE(key);
        ++themes;
        const auto theme = read(key);
        for (const std::string& token : standard->TokenNames()) {
            EXPECT_EQ(theme->KindOf(token), standard->KindOf(token)) << token;
        }
    }
    EXPECT_GE(themes, 1);
}

}  // namespace
}  // namespace quendle::engine::theme
