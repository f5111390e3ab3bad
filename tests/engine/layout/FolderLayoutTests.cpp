/*
 * Tests how screen layouts and themes are read from a folder of JSON files, from the raw files
 * through to the text, colours and radii on live nodes. The fixture writes a small asset folder
 * and makes a catalogue over it; a test then loads by key through a provider, where a clock frame
 * completes the load, or reads synchronously from the catalogue's files. Layouts nest other
 * layouts and take colours from a theme applier, so a theme has to be applied before a layout with
 * tokens is instantiated. Some tests use the process-wide applier and others a local one, and the
 * two must not be confused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <regex>
#include <string>

#include "common/asset_provider/CatalogAssetProvider.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetIndex.h"
#include "engine/assets/AssetLoadError.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/FolderLayoutReader.h"
#include "engine/layout/LayoutAssetTraits.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/scene/Scene.h"
#include "engine/theme/Theme.h"
#include "engine/theme/ThemeApplier.h"
#include "engine/theme/ThemeAssetTraits.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/AsyncTestFixture.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace quendle::engine::layout {
namespace {

using async::testing::MessageOf;

class FolderLayoutTest : public async::testing::AsyncTest {
protected:
    // GoogleTest calls just the most derived SetUp, so the base one has to be called by hand, and
    // first. The catalogue is made last, over a folder that is already complete.
    void SetUp() override {
        AsyncTest::SetUp();
        folder.Write("themes/Light.json",
                     R"({"tokens": {"surface": "#FFFFFF", "ink": "#2C2C3E", "radius.cell": 12}})");
        // Dark replaces `surface` alone; `ink` and `radius.cell` have to come from its base,
        // Light.
        folder.Write("themes/Dark.json", R"({"base": "Light", "tokens": {"surface": "#1C1C24"}})");
        // G is not a hex digit, so `ink` can't be read as a colour.
        folder.Write("themes/BadDark.json", R"({"base": "Light", "tokens": {"ink": "#GG0000"}})");
        // `$` marks a theme token and `@` a parameter of the layout. The board's C0 passes label
        // "1", which replaces `@label` in the Text child; without an argument the label is the
        // default, "".
        folder.Write("layouts/Cell.json", R"({
          "parameters": {"label": ""},
          "components": [{"type": "Image", "color": "$surface", "radius": "$radius.cell"}],
          "children": [{"name": "Text", "components": [
            {"type": "Label", "text": "@label", "color": "$ink"}]}]})");
        // C0 and C1 set their text through the parameter. C2 passes none and instead overrides a
        // property inside the instance, addressed as node, `#`, component, dot, property.
        folder.Write("layouts/Board.json", R"({"children": [
          {"name": "C0", "layout": "Cell", "parameters": {"label": "1"}},
          {"name": "C1", "layout": "Cell", "parameters": {"label": "2"}},
          {"name": "C2", "layout": "Cell", "overrides": {"Text#Label.text": "3"}}]})");
        // The token is misspelt on purpose, as is the layout name "Bord" below: the expected
        // messages quote both.
        folder.Write("layouts/BadCell.json",
                     R"({"components": [{"type": "Image", "color": "$surfac"}]})");
        folder.Write("layouts/Broken.json",
                     R"({"children": [{"name": "A"}, {"name": "B", "layout": "BadCell"}]})");
        folder.Write("layouts/Missing.json", R"({"children": [{"name": "B", "layout": "Bord"}]})");
        folder.Write("layouts/OfText.json", R"({"children": [{"name": "B", "layout": "Notes"}]})");
        folder.Write("Notes.txt", "plain words");
        catalog = std::make_shared<assets::AssetCatalog>(folder.Path());
    }

    // Declared before the catalogue, so the fixture lets go of the catalogue before the folder is
    // destroyed.
    tests::TempFolder folder;
    std::shared_ptr<assets::AssetCatalog> catalog;
};

// Both themes are requested before a single frame, and the board gets one frame too, so bases and
// nested layouts must be read inside the load that needs them. The read counts show what is
// shared: Light is read again as Dark's base (1 + 2 = 3), while Cell is read once for three
// instances (3 + 2 = 5).
TEST_F(FolderLayoutTest, TheCatalogueReadsTheInstancesAndThemesOfTheFolderWithinTheLoad) {
    common::asset_provider::CatalogAssetProvider provider(catalog);
    auto light = provider.LoadAsset<theme::Theme>("Light");
    auto dark = provider.LoadAsset<theme::Theme>("Dark");
    clock->Frame();
    ASSERT_TRUE(light.IsCompletedSuccessfully());
    ASSERT_TRUE(dark.IsCompletedSuccessfully()) << MessageOf(dark.Exception());
    EXPECT_EQ(dark.GetResult()->BaseKey(), "Light");
    EXPECT_EQ(dark.GetResult()->Color("surface"), render::Color::FromHex(0x1C1C24FF));
    EXPECT_EQ(dark.GetResult()->Color("ink"), render::Color::FromHex(0x2C2C3EFF));
    EXPECT_EQ(catalog->FileReads(), 3U) << "Light, then Dark with its base";

    // The game's layouts take their tokens from the global applier.
    theme::ThemeApplier::Global().Apply(light.GetResult());
    auto board = provider.LoadAsset<ScreenLayout>("Board");
    clock->Frame();
    ASSERT_TRUE(board.IsCompletedSuccessfully()) << MessageOf(board.Exception());
    EXPECT_EQ(catalog->FileReads(), 5U) << "Board, and Cell once for its three instances";
    scene::Scene scene;
    scene::Node& tree = board.GetResult()->Instantiate(scene);
    EXPECT_EQ(tree.Find("C2/Text")->Path(), "Board/C2/Text");
    EXPECT_EQ(tree.Find("C0/Text")->GetComponent<ui::Label>()->Text(), "1");
    EXPECT_EQ(tree.Find("C2/Text")->GetComponent<ui::Label>()->Text(), "3");
    EXPECT_FLOAT_EQ(tree.Find("C1")->GetComponent<ui::Image>()->CornerRadius(), 12.0F);

    // The tree is already built, so this checks that applying a theme recolours existing
    // components without a new load.
    theme::ThemeApplier::Global().Apply(dark.GetResult());
    EXPECT_EQ(tree.Find("C1")->GetComponent<ui::Image>()->GetColor(),
              render::Color::FromHex(0x1C1C24FF));
    // The global applier outlives this test, so Light is put back rather than leaving Dark for
    // whatever runs next.
    theme::ThemeApplier::Global().Apply(light.GetResult());
    provider.Dispose();
    clock->Frame();
}

TEST_F(FolderLayoutTest, AFaultNamesTheAssetTheChainOfInstancesAndTheJsonPath) {
    // The "Broken" case expects the theme's name in its message, so Light is applied here instead
    // of relying on what an earlier test left.
    theme::ThemeApplier::Global().Apply(assets::AssetTraits<theme::Theme>::Read(
        catalog->Files()->Read("Light", assets::AssetKind::Theme, "theme")));
    common::asset_provider::CatalogAssetProvider provider(catalog);
    struct Case {
        std::string key;
        std::string expected;
    };
    // In "Broken" the fault lies one file deeper: the message starts at the file asked for, goes
    // through `$.children[1]`, the second child, and ends with the path inside BadCell.
    const Case cases[] = {
        {"Broken",
         "asset \"Broken\" (layouts/Broken.json): $.children[1] (instance of \"BadCell\"): "
         "$.components[0].color: unknown token \"$surfac\" in theme \"Light\""},
        {"Missing",
         "asset \"Missing\" (layouts/Missing.json): $.children[0].layout: unknown layout "
         "\"Bord\""},
        {"OfText",
         "asset \"OfText\" (layouts/OfText.json): $.children[0].layout: asset \"Notes\" "
         "(Notes.txt): is a text asset, not a screen layout"},
        {"BadDark",
         "asset \"BadDark\" (themes/BadDark.json): $.tokens.ink: a token is a number, a colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto load = c.key == "BadDark"
                        ? provider.LoadUntyped(c.key, assets::AssetTypeOf<theme::Theme>(), {})
                        : provider.LoadUntyped(c.key, assets::AssetTypeOf<ScreenLayout>(), {});
        clock->Frame();
        ASSERT_TRUE(load.IsFaulted());
        const std::string message = MessageOf(load.Exception());
        // `rfind` from position 0 can match only at the start, so this is a prefix test: the
        // message may go on after the expected text, as the "BadDark" entry allows.
        EXPECT_EQ(message.rfind(c.expected, 0), 0U) << message;
    }
    provider.Dispose();
    clock->Frame();
}

TEST_F(FolderLayoutTest, ALayoutReadAtOnceAppliesTheFoldersDefaultThemeWhenNoneIsApplied) {
    const auto files = catalog->Files();
    theme::ThemeApplier themes;
    FolderLayoutReader::ApplyDefaultTheme(themes, *files);
    ASSERT_NE(themes.Current(), nullptr);
    EXPECT_EQ(themes.Current()->Key(), "Light");

    // This Dark is parsed from text and differs from the one in the folder, so reading any theme
    // from the files again would show up as a change.
    const auto dark = theme::Theme::Parse("Dark", R"({"tokens": {}})");
    themes.Apply(dark);
    FolderLayoutReader::ApplyDefaultTheme(themes, *files);
    EXPECT_EQ(themes.Current(), dark) << "a theme applied is kept";

    // Has a layout but no theme, so there is nothing to apply and the applier must stay empty
    // without a fault.
    tests::TempFolder bare;
    bare.Write("layouts/Plain.json", "{}");
    const auto bareFiles =
        std::make_shared<const assets::AssetFiles>(assets::AssetIndex::Scan(bare.Path()));
    theme::ThemeApplier none;
    FolderLayoutReader::ApplyDefaultTheme(none, *bareFiles);
    EXPECT_EQ(none.Current(), nullptr) << "a folder without themes applies none";

    // The synchronous read (the first scene's) resolves instances the same way.
    const auto board = FolderLayoutReader::Read(files, "Board");
    EXPECT_EQ(board->Build()->Find("C1/Text")->GetComponent<ui::Label>()->Text(), "2");
    // Reaching ADD_FAILURE means no exception came. Unlike the prefix test above, the whole
    // message is compared here.
    try {
        FolderLayoutReader::Read(files, "Missing");
        ADD_FAILURE() << "read";
    } catch (const assets::AssetLoadError& e) {
        EXPECT_STREQ(e.what(),
                     "asset \"Missing\" (layouts/Missing.json): $.children[0].layout: "
                     "unknown layout \"Bord\"");
    }
}

// Takes a path relative to the source root; an absolute one would replace the root when joined
// with `/`.
std::string ReadSourceFile(const std::string& relative) {
    return tests::ReadFile(std::filesystem::path(QUENDLE_SOURCE_DIR) / relative);
}

TEST_F(FolderLayoutTest, TheInstanceAndThemeExamplesOfTheAssetsReadmeRead) {
    // Each example file is a JSON block under a line naming it: `layouts/Keypad.json`:
    tests::TempFolder examples;
    // The README blocks don't supply Light, yet it is read below, so the project's own file is
    // used; it isn't counted in `written`.
    examples.Write("themes/Light.json", ReadSourceFile("assets/themes/Light.json"));
    const std::string readme = ReadSourceFile("assets/README.md");
    // Group 1 is the path and group 3 the JSON. A block is matched only if its file name is all
    // letters, its line ends with a colon, one blank line follows and the JSON holds no backtick.
    const std::regex block(
        "`((layouts|themes)/[A-Za-z]+\\.json)`[^\\n]*:\\n\\n```json\\n([^`]*)```");
    int written = 0;
    // The matches point into `readme` and the iterator into `block`, so both must stay alive and
    // unchanged during the loop.
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), block);
         it != std::sregex_iterator(); ++it) {
        examples.Write((*it)[1].str(), (*it)[3].str());
        ++written;
    }
    // A block the pattern misses is skipped silently, so the exact count is what catches an
    // example whose heading was reworded.
    ASSERT_EQ(written, 3) << "KeyboardKey, Keypad and Dark";
    const auto files =
        std::make_shared<const assets::AssetFiles>(assets::AssetIndex::Scan(examples.Path()));
    const auto readTheme = [&](const std::string& key) {
        return assets::AssetTraits<theme::Theme>::Read(
            files->Read(key, assets::AssetKind::Theme, "theme"));
    };
    // Layout and tree use this applier by address, so it is declared before them and destroyed
    // after them. The global one plays no part in this test.
    theme::ThemeApplier themes(readTheme("Light"));
    ComponentRegistry registry;
    registry.RegisterEngineComponents();
    const auto keypad =
        ScreenLayout::Parse("Keypad", files->Read("Keypad", assets::AssetKind::Layout, "").text,
                            registry, {FolderLayoutReader::Resolver(files), &themes});
    scene::Scene scene;
    scene::Node& tree = keypad->Instantiate(scene);
    // The pointer is kept across the change of theme: the same label must turn from white to
    // 0x1C1C24FF, with the tree not rebuilt.
    auto* clear = tree.Find("Clear/Caption")->GetComponent<ui::Label>();
    EXPECT_EQ(tree.Find("Key5/Caption")->GetComponent<ui::Label>()->Text(), "5");
    EXPECT_EQ(clear->Text(), "C");
    EXPECT_EQ(clear->GetColor(), render::Color::White());
    themes.Apply(readTheme("Dark"));
    EXPECT_EQ(clear->GetColor(), render::Color::FromHex(0x1C1C24FF));
}

}  // namespace
}  // namespace quendle::engine::layout
