// What the game keeps while it plays and what it wakes up for at rest, over a scripted play in
// this process (headless, on the fixed step, at the game's window size so that the shapes are
// drawn at their real sizes).
//
// At rest (a level screen waiting for a tap) nothing
// animates and nothing may fall due: the loop then sleeps until input. A screen that goes lets
// go of its layout in the catalogue, which reads it again when the screen comes back, and the
// shape cache's budget holds what the busiest screen draws in a frame (the win screen with its
// rays turning draws every frame without making a shape again).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/render/Renderer.h"
#include "main/app/GameApplication.h"
#include "support/Files.h"
#include "support/GameRun.h"
#include "support/InProcessGame.h"
#include "support/InProcessScript.h"
#include "support/TempFolder.h"

namespace quendle::main::testing {
namespace {

const std::string LevelLayout = "CoreGameScreen";
const std::string WinLayout = "WinScreen";

/// At rest the loop would sleep, and for at least this much time: nothing falls due sooner.
constexpr double RestSeconds = 5.0;

/// Why `app` would not sleep for RestSeconds now (empty: it would).
std::string WakeUpsAtRest(engine::app::App& app) {
    std::ostringstream why;
    if (!app.IsIdle()) {
        why << "the loop is busy (something animates, waits every frame or is due now); ";
    }
    const engine::async::Scheduler& scheduler = app.GetScheduler();
    const std::optional<double> deadline = scheduler.NextDeadline();
    if (deadline && *deadline - scheduler.Clock().RealTime() < RestSeconds) {
        why << "a deadline falls due in " << *deadline - scheduler.Clock().RealTime() << " s; ";
    }
    return why.str();
}

int BoardSize(const std::string& level) {
    return static_cast<int>(std::count(level.begin(), level.end(), ',')) + 1;
}

TEST(RestAndCaches,
     AtRestNothingFallsDueScreensLetGoOfTheirLayoutsAndShapesAreNotMadeAgainEachFrame) {
    tests::TempFolder folder;
    // Every ad load is filled: a simulated no-fill would leave its retry due, a real deadline
    // but one that comes at random.
    const auto assets = folder.Path() / "assets";
    std::filesystem::copy(SourceAssets(), assets, std::filesystem::copy_options::recursive);
    const auto sdkSettings = assets / "configs" / "DesktopSdkSettings.json";
    auto settings = nlohmann::json::parse(tests::ReadFile(sdkSettings));
    for (const char* format : {"interstitial", "rewarded", "banner"}) {
        settings["adMediation"][format]["fillRate"] = 1.0;
    }
    tests::WriteFile(sdkSettings, settings.dump(2));
    app::GameApplication game(
        tests::InProcessGameOptions(folder.Path() / "data", assets, 540, 960));
    engine::app::App& app = game.App();
    const auto catalog = std::dynamic_pointer_cast<engine::assets::AssetCatalog>(
        game.Project().Container().Resolve<engine::assets::IAssetCatalog>());
    ASSERT_NE(catalog, nullptr);
    const engine::render::ShapeCache& shapes = app.GetRenderer().Shapes();

    // The first start's consent form, faded in and waiting for the player. (The consent attempt
    // still looks for the SDK's answer once a frame, so the checks at rest begin on the level.)
    RunScript(app, "wait-until-active " + ConsentButton + "\nwait 1\n", "consent form");

    const std::vector<std::string> levels = ShippedLevels();
    const int played = 8;
    ASSERT_GE(static_cast<int>(levels.size()), played + 1);
    std::vector<int> sizesSeen;
    RunScript(app, "tap " + ConsentButton + "\n", "consent given");
    for (int index = 0; index < played; ++index) {
        const std::string& level = levels[static_cast<std::size_t>(index)];
        const bool tutorial =
            std::find(sizesSeen.begin(), sizesSeen.end(), BoardSize(level)) == sizesSeen.end();
        sizesSeen.push_back(BoardSize(level));
        const std::size_t readsBefore = catalog->FileReads();
        std::string lines = "wait-until-text " + Screen + "/Title \"LEVEL " +
                            std::to_string(index + 1) + "\"\nwait-until-inactive " + Cover + "\n";
        if (tutorial) {
            lines += "wait-until-active " + Screen + "/TutorialPopup/Card/GotIt\ntap " + Screen +
                     "/TutorialPopup/Card/GotIt\nwait-until-inactive " + Screen +
                     "/TutorialPopup\n";
        }
        RunScript(app, lines, "level " + std::to_string(index + 1));
        EXPECT_TRUE(catalog->IsHeld(LevelLayout)) << "level " << index + 1;
        if (index > 0) {
            EXPECT_FALSE(catalog->IsHeld(WinLayout)) << "the win screen went; level " << index + 1;
            EXPECT_GT(catalog->FileReads(), readsBefore)
                << "the level screen's layout was read again for level " << index + 1;
        }
        if (index == 0) {
            // The level at rest once the start-up's last answers are in.
            RunScript(app, "wait 6\n", "level 1 at rest");
            EXPECT_EQ(WakeUpsAtRest(app), "") << "with level 1 waiting for a tap";
        }
        RunScript(app,
                  TypeSolution(level) + "wait-until-text " + Win +
                      "/NextLevel/Caption \"NEXT LEVEL " + std::to_string(index + 2) +
                      "\"\nwait-until-inactive " + Cover + "\n",
                  "win " + std::to_string(index + 1));
        EXPECT_FALSE(catalog->IsHeld(LevelLayout))
            << "the level screen went, its layout with it; win " << index + 1;
        EXPECT_TRUE(catalog->IsHeld(WinLayout));
        // The rays turn: every frame is drawn, from shapes the cache keeps.
        const std::uint64_t made = shapes.Rasterisations();
        const std::uint64_t drawnBefore = app.RenderedFrameCount();
        RunScript(app, "frames 40\n", "win screen's rays");
        EXPECT_GT(app.RenderedFrameCount(), drawnBefore + 10);
        EXPECT_EQ(shapes.Rasterisations(), made)
            << "shapes made again while the rays turn; win " << index + 1;
        RunScript(app, "tap " + Win + "/NextLevel\n", "next level");
    }
}

}  // namespace
}  // namespace quendle::main::testing
