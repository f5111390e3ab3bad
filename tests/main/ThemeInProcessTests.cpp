// The theme setting in the game assembled in this process: picking Dark in the settings
// recolours the page on screen, the same nodes, at once; a restart on the same data folder
// starts in Dark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetIndex.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Ref.h"
#include "engine/theme/ThemeApplier.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "main/app/GameApplication.h"
#include "settings/theme/FolderThemeSource.h"
#include "support/Files.h"
#include "support/GameRun.h"
#include "support/InProcessGame.h"
#include "support/InProcessScript.h"
#include "support/TempFolder.h"

namespace quendle::main::testing {
namespace {

namespace fs = std::filesystem;
using engine::render::Color;

const std::string Menu = "MainCanvas/Container/MainMenu";
const std::string MainPage = "MainCanvas/Foreground/SettingsMain";
const std::string ThemeRow = MainPage + "/Card/Rows/Theme";

// A point of the settings card's top padding, in design units: the card's own colour.
constexpr float CardX = 540;
constexpr float CardY = 326;

class ThemeInProcessGame : public ::testing::Test {
protected:
    void SetUp() override {
        MakeAssetsWithLevels(assets, ShippedLevels());
        folder =
            std::make_shared<engine::assets::AssetFiles>(engine::assets::AssetIndex::Scan(assets));
    }

    void TearDown() override {
        game.reset();
        // The next game of this process starts from Light, as a new process would.
        engine::theme::ThemeApplier::Global().Apply(Theme("Light"));
    }

    void Start() {
        // At half the design size: the test reads pixels.
        game = std::make_unique<app::GameApplication>(
            tests::InProcessGameOptions(data, assets, 540, 960));
    }

    void Run(const std::string& lines) { RunScript(game->App(), lines, "theme"); }

    // The theme in the preference store: its entries follow the file's header line.
    std::string StoredTheme() const {
        const std::string file = tests::ReadFile(data / "preferences.dat");
        return nlohmann::json::parse(file.substr(file.find('\n') + 1)).value("theme", "");
    }

    std::shared_ptr<const engine::theme::Theme> Theme(const std::string& key) const {
        return settings::theme::FolderThemeSource(folder).Load(key);
    }

    template <class T>
    T& Find(const std::string& path) const {
        engine::scene::Node* node = game->Scene().Find(path);
        if (node == nullptr || node->GetComponent<T>() == nullptr) {
            throw std::runtime_error("nothing to check at " + path);
        }
        return *node->GetComponent<T>();
    }

    // The colour the bound token of `graphic`'s colour has in `theme`.
    Color TokenColour(const engine::ui::Graphic& graphic, const std::string& theme) const {
        const std::string* token =
            engine::theme::ThemeApplier::Global().BoundToken(graphic, "color");
        if (token == nullptr) {
            throw std::runtime_error(graphic.GetNode().Path() + " is not coloured by a token");
        }
        return Theme(theme)->Color(*token);
    }

    // The pixel of the current frame at a point given in design units.
    Color PixelAt(float x, float y, const std::string& name) const {
        const fs::path file = temp.Path() / (name + ".png");
        if (const auto error = game->App().SaveScreenshot(file)) {
            throw std::runtime_error(*error);
        }
        const auto picture = engine::render::Bitmap::Load(file);
        const SDL_Surface* surface = picture->Surface();
        const int px = static_cast<int>(x * static_cast<float>(picture->Width()) / 1080.0F);
        const int py = static_cast<int>(y * static_cast<float>(picture->Height()) / 1920.0F);
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + py * surface->pitch;
        const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[px];
        return Color::FromRgba8(static_cast<int>((argb >> 16U) & 0xFFU),
                                static_cast<int>((argb >> 8U) & 0xFFU),
                                static_cast<int>(argb & 0xFFU));
    }

    static void ExpectNear(const Color& found, const Color& expected, const std::string& what) {
        const int off =
            std::max({std::abs(found.R8() - expected.R8()), std::abs(found.G8() - expected.G8()),
                      std::abs(found.B8() - expected.B8())});
        EXPECT_LE(off, 2) << what;
    }

    tests::TempFolder temp;
    fs::path assets = temp.Path() / "assets";
    fs::path data = temp.Path() / "data";
    std::shared_ptr<engine::assets::AssetFiles> folder;
    std::unique_ptr<app::GameApplication> game;
};

TEST_F(ThemeInProcessGame, DarkRecoloursTheLivePageAtOnceAndIsKeptAcrossARestart) {
    Start();
    Run(AnswerConsent() + PlayLevel(ShippedLevels()[0], 0, 1, true) + "wait-until-inactive " +
        Cover + "\ntap " + Win + "/Home\nwait-until-inactive " + Cover + "\nwait-until-shown " +
        Menu + "/Settings\ntap " + Menu + "/Settings\nwait-until-shown " + ThemeRow +
        "\nexpect-text " + ThemeRow + "/Value \"Light\"\n");

    auto& title = Find<engine::ui::Label>(MainPage + "/Header/Title");
    auto& card = Find<engine::ui::Image>(MainPage + "/Card");
    const engine::scene::Ref<engine::ui::Label> titleRef(&title);
    const Color lightTitle = title.GetColor();
    ExpectNear(PixelAt(CardX, CardY, "light"), card.GetColor(), "the card as drawn in Light");
    ASSERT_NE(TokenColour(title, "Dark"), lightTitle) << "Dark must change the title's colour";
    ASSERT_NE(TokenColour(card, "Dark"), card.GetColor()) << "and the card's";

    // One tap, one frame: the same page, in Dark.
    Run("tap " + ThemeRow + "\nexpect-text " + ThemeRow + "/Value \"Dark\"\nframes 1\n");
    ASSERT_TRUE(titleRef) << "the page was not built again";
    EXPECT_EQ(&Find<engine::ui::Label>(MainPage + "/Header/Title"), &title);
    EXPECT_EQ(title.GetColor(), TokenColour(title, "Dark"));
    EXPECT_EQ(card.GetColor(), TokenColour(card, "Dark"));
    ExpectNear(PixelAt(CardX, CardY, "dark"), TokenColour(card, "Dark"), "the card as drawn");
    EXPECT_EQ(engine::theme::ThemeApplier::Global().Current()->Key(), "Dark");
    game.reset();

    // The stored pick wins at the next start, whatever was in effect before it.
    EXPECT_EQ(StoredTheme(), "Dark");
    engine::theme::ThemeApplier::Global().Apply(Theme("Light"));
    Start();
    Run("wait-until-text " + Screen + "/Title \"LEVEL 2\"\nwait-until-inactive " + Cover + "\n");
    EXPECT_EQ(engine::theme::ThemeApplier::Global().Current()->Key(), "Dark");
    const auto& levelTitle = Find<engine::ui::Label>(Screen + "/Title");
    EXPECT_EQ(levelTitle.GetColor(), TokenColour(levelTitle, "Dark"));
    EXPECT_NE(levelTitle.GetColor(), TokenColour(levelTitle, "Light"));
}

}  // namespace
}  // namespace quendle::main::testing
