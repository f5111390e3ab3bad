/*
 * Tests the theme row of the settings screen as built from its shipped layout, with a fake theme
 * service behind it. Connect links the row to the service and its texts: a press on the button
 * picks the next theme, and a change in the service updates the value shown. Disconnect cuts both
 * directions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetIndex.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/FolderLayoutReader.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/theme/ThemeApplier.h"
#include "engine/ui/Label.h"
#include "settings/theme/FolderThemeSource.h"
#include "settings/theme/IThemeService.h"
#include "settings/theme/ThemeSettingItem.h"
#include "support/FakeThemeService.h"

namespace quendle::settings::theme {
namespace {

// The shipped theme row, built on its own in the shipped Light theme.
class ThemeSettingItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine's components and the row's own type must be registered before the layout is
        // parsed, since Parse is given this registry.
        registry.RegisterEngineComponents();
        registry.Register<ThemeSettingItem>("ThemeSettingItem");
        const auto folder = std::make_shared<engine::assets::AssetFiles>(
            engine::assets::AssetIndex::Scan(std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets"));
        // Applied before the parse below, whose context points at this applier.
        applier.Apply(FolderThemeSource(folder).Load("Light"));
        engine::layout::LayoutContext context;
        context.theme = &applier;
        context.layouts = engine::layout::FolderLayoutReader::Resolver(folder);
        const auto source =
            folder->Read("ThemeSettingItem", engine::assets::AssetKind::Layout, "screen layout");
        layout =
            engine::layout::ScreenLayout::Parse("ThemeSettingItem", source.text, registry, context);
        tree = layout->Build();
        item = tree->GetComponent<ThemeSettingItem>();
        // A fatal failure in SetUp keeps the test body from running, so tests can use item and its
        // parts without checking them again.
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->button && item->caption && item->value);
    }

    std::string Value() const { return item->value->Text(); }

    // The registry and applier are declared before the tree, so they are destroyed after it; item
    // points into the tree and owns nothing.
    engine::layout::ComponentRegistry registry;
    engine::theme::ThemeApplier applier;
    std::shared_ptr<const engine::layout::ScreenLayout> layout;
    std::unique_ptr<engine::scene::Node> tree;
    ThemeSettingItem* item = nullptr;
    std::shared_ptr<tests::FakeThemeService> themes = std::make_shared<tests::FakeThemeService>();
    ThemeTexts texts{"Thème", "Clair", "Sombre", "Contraste élevé"};
};

TEST_F(ThemeSettingItemTest, ShowsTheThemeInEffectAndEachPressPicksTheNext) {
    // Set before Connect, which must show the theme already in effect.
    themes->current = ThemeChoice::Dark;
    item->Connect(themes, texts);
    EXPECT_EQ(item->caption->Text(), "Thème");
    EXPECT_EQ(Value(), "Sombre");

    std::vector<std::string> shown;
    // Three presses from Dark go to HighContrast, wrap to Light and return to Dark.
    for (int press = 0; press < 3; ++press) {
        item->button->OnClick.Raise();
        shown.push_back(Value());
    }
    EXPECT_EQ(themes->picks,
              (std::vector{ThemeChoice::HighContrast, ThemeChoice::Light, ThemeChoice::Dark}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Contraste élevé", "Clair", "Sombre"}));
}

TEST_F(ThemeSettingItemTest, FollowsAPickMadeElsewhereUntilDisconnected) {
    item->Connect(themes, texts);
    themes->Set(ThemeChoice::HighContrast);  // the other settings screen
    EXPECT_EQ(Value(), "Contraste élevé");

    item->Disconnect();
    themes->Set(ThemeChoice::Dark);
    // With the row disconnected, this press adds no pick, and the value keeps its last text
    // although the service is now on Dark.
    item->button->OnClick.Raise();
    EXPECT_EQ(Value(), "Contraste élevé");
    EXPECT_EQ(themes->picks, (std::vector{ThemeChoice::HighContrast, ThemeChoice::Dark}));

    // Connecting again replaces the connection: one press, one pick.
    item->Connect(themes, texts);
    item->Connect(themes, texts);
    // Two picks were recorded before, so one live connection makes three; a leftover one would
    // make four. The pick after Dark is HighContrast.
    item->button->OnClick.Raise();
    EXPECT_EQ(themes->picks.size(), 3u);
    EXPECT_EQ(Value(), "Contraste élevé");
}

}  // namespace
}  // namespace quendle::settings::theme
