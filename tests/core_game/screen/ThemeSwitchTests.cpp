// The shipped level and win screens under a theme switch: every colour that code sets (the
// cells by their state, the tutorial's dots and pictures, the win screen's rays) follows the
// new theme's tokens, as the colours the layouts set do.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ScreenTestScene.h"
#include "core_game/screen/CoreGameScreen.h"
#include "core_game/screen/GameViewComponents.h"
#include "core_game/screen/WinGameScreen.h"
#include "core_game/tutorial/TutorialSlidePicture.h"
#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetIndex.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/FolderLayoutReader.h"
#include "engine/render/Bitmap.h"
#include "engine/theme/Theme.h"
#include "engine/theme/ThemeApplier.h"
#include "engine/ui/Image.h"
#include "engine/ui/RadialImage.h"

namespace quendle::core_game::screen {
namespace {

using engine::render::Color;
using testing::FrameDriver;

// A theme over the shipped Light one with the tokens of the coloured-from-code parts changed.
constexpr const char* Recoloured = R"({"base": "Light", "tokens": {
  "tile.given": "#101010", "tile.editable": "#202020", "tile.editable.outline": "#303030",
  "text": "#404040", "accent": "#505050", "dot.active": "#606060", "dot.inactive": "#707070",
  "tutorial.tile": "#808080", "tile.ink": "#909090", "tile.solved": "#A0A0A0",
  "win.rays": "#B0B0B0B3", "outline": "#C0C0C0", "outline.width": 5}})";

// The colour of the most opaque pixel of a picture (its rays' middle).
Color StrongestPixel(const engine::render::Bitmap& picture) {
    const SDL_Surface* surface = picture.Surface();
    std::uint32_t strongest = 0;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, which counts bytes and may exceed w * 4, so the offset is
        // added to a byte pointer before the row is read as 32-bit pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            // Alpha sits in the top byte. The strict comparison keeps the first of equally opaque
            // pixels, and a fully transparent picture leaves 0, which comes out as black.
            if ((row[x] >> 24U) > (strongest >> 24U)) {
                strongest = row[x];
            }
        }
    }
    // The alpha is dropped here, so a pixel drawn from the translucent token #B0B0B0B3 is compared
    // as plain 0xB0B0B0FF.
    return Color::FromRgba8(static_cast<int>((strongest >> 16U) & 0xFFU),
                            static_cast<int>((strongest >> 8U) & 0xFFU),
                            static_cast<int>(strongest & 0xFFU));
}

// Builds a shipped screen under the default theme, then swaps the theme while the screen stands.
// The theme applier is global to the process, so TearDown puts back the theme SetUp remembered;
// otherwise later tests would start with the changed colours.
class ThemeSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameViewComponents(engine::layout::ComponentRegistry::Global());
        files = std::make_shared<const engine::assets::AssetFiles>(
            engine::assets::AssetIndex::Scan(std::string(QUENDLE_SOURCE_DIR) + "/assets"));
        // The default theme has to be applied before Current() is read, because that value is what
        // TearDown restores.
        engine::layout::FolderLayoutReader::ApplyDefaultTheme(themes, *files);
        light = themes.Current();
    }
    void TearDown() override { themes.Apply(light); }

    engine::scene::Node& Show(const std::string& key) {
        layout = engine::layout::FolderLayoutReader::Read(files, key);
        return layout->Instantiate(*driver.canvas);
    }

    void Switch() {
        themes.Apply(engine::theme::Theme::Parse(
            "Recoloured", Recoloured, [this](const std::string& key) -> std::optional<std::string> {
                return files->Read(key, engine::assets::AssetKind::Theme, "theme").text;
            }));
    }

    FrameDriver driver;
    engine::theme::ThemeApplier& themes = engine::theme::ThemeApplier::Global();
    std::shared_ptr<const engine::assets::AssetFiles> files;
    std::shared_ptr<const engine::layout::ScreenLayout> layout;
    std::shared_ptr<const engine::theme::Theme> light;
};

TEST_F(ThemeSwitchTest, TheCellsAndTheTutorialOfTheLevelScreenTakeTheNewColours) {
    auto& screen = *Show("CoreGameScreen").GetComponent<CoreGameScreen>();
    screen.SetScreenLayout(layout);
    // The ! marks an editable cell: cells[0] is the given 2 and cells[1] the editable 7, so one
    // board covers both states.
    screen.Init("2,!7,6,9,5,1,4,3,8", 0);
    screen.ShowTutorial();
    // These references are taken before the switch and read after it, so the test sees the
    // existing cells repainted, not a board built anew.
    const board::Cell& given = *screen.CurrentGrid()->cells[0];
    const board::Cell& editable = *screen.CurrentGrid()->cells[1];
    const auto& dots = screen.tutorialPopup->points;
    ASSERT_EQ(given.tile->GetColor(), Color::FromHex(0xECEEF5FF)) << "Light's, to begin with";
    ASSERT_EQ(editable.label->GetColor(), Color::FromHex(0x007BFFFF));

    Switch();
    EXPECT_EQ(given.tile->GetColor(), Color::FromHex(0x101010FF));
    EXPECT_EQ(given.label->GetColor(), Color::FromHex(0x404040FF));
    // An editable cell uses two images: tile carries the outline token #303030 and tileFace the
    // fill #202020. A given cell has its face switched off and shows tile alone in #101010.
    EXPECT_EQ(editable.tile->GetColor(), Color::FromHex(0x303030FF)) << "the outline of its face";
    EXPECT_EQ(editable.tileFace->GetColor(), Color::FromHex(0x202020FF));
    EXPECT_EQ(editable.label->GetColor(), Color::FromHex(0x505050FF));
    EXPECT_TRUE(editable.tileFace->GetNode().ActiveSelf()) << "an editable cell keeps its face";
    EXPECT_FALSE(given.tileFace->GetNode().ActiveSelf());
    EXPECT_EQ(dots[0]->image->GetColor(), Color::FromHex(0x606060FF)) << "the slide shown";
    EXPECT_EQ(dots[1]->image->GetColor(), Color::FromHex(0x707070FF));

    const auto* slide =
        driver.canvas->Find("CoreGameScreen/TutorialPopup/Card/Content3x3/Slides/Slide0")
            ->GetComponent<tutorial::TutorialSlidePicture>();
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->Caption()->GetColor(), Color::FromHex(0x909090FF));
    // Tiles in another colour are allowed, so the loop counts those in the tutorial.tile colour
    // and asks for at least one, while outline colour and width must hold for each tile.
    int plain = 0;
    for (const auto& tile : slide->Tiles()) {
        plain += tile->GetColor() == Color::FromHex(0x808080FF) ? 1 : 0;
        EXPECT_EQ(tile->OutlineColor(), Color::FromHex(0xC0C0C0FF)) << "every tile's edge";
        EXPECT_FLOAT_EQ(tile->OutlineWidth(), 5.0F);
    }
    EXPECT_GT(plain, 0) << "the slide's plain tiles";
}

TEST_F(ThemeSwitchTest, TheWinScreenDrawsItsRaysAgainInTheNewColour) {
    auto& screen = *Show("WinScreen").GetComponent<WinGameScreen>();
    screen.SetScreenLayout(layout);
    screen.Init(1, "2,7,6,9,!5,1,4,3,8");
    const auto* rays = screen.rectTransformRays->GetComponent<engine::ui::RadialImage>();
    ASSERT_NE(rays->Pattern(), nullptr);
    EXPECT_EQ(StrongestPixel(*rays->Pattern()->Picture()), Color::White());

    Switch();
    // Pattern() and Picture() are asked again after the switch, so the check reads the picture now
    // in use and not one held from before.
    EXPECT_EQ(StrongestPixel(*rays->Pattern()->Picture()), Color::FromHex(0xB0B0B0FF));
    // cells[4] is the !5 of the text. On the win screen it takes tile.solved and not the editable
    // colours.
    EXPECT_EQ(screen.CurrentGrid()->cells[4]->tile->GetColor(), Color::FromHex(0xA0A0A0FF))
        << "the solved board's tiles";
}

}  // namespace
}  // namespace quendle::core_game::screen
