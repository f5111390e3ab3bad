// What the game keeps while it plays and what it wakes up for at rest, over a scripted play in
// this process (headless, on the fixed step, at the game's window size so that the shapes are
// drawn at their real sizes).
//
// At rest (the consent form waiting for the player, a level screen waiting for a tap) nothing
// animates and nothing may fall due: the loop then sleeps until input. A screen that goes lets
// go of its layout in the catalogue, which reads it again when the screen comes back, and the
// shape cache holds no more than its budget however many levels were drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/render/Renderer.h"
#include "main/app/GameApplication.h"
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

TEST(RestAndCaches, AtRestNothingFallsDueScreensLetGoOfTheirLayoutsAndShapesKeepTheirBudget) {
    tests::TempFolder folder;
    app::GameApplication game(
        tests::InProcessGameOptions(folder.Path() / "data", SourceAssets(), 540, 960));
    engine::app::App& app = game.App();
    const auto catalog = std::dynamic_pointer_cast<engine::assets::AssetCatalog>(
        game.Project().Container().Resolve<engine::assets::IAssetCatalog>());
    ASSERT_NE(catalog, nullptr);
    const engine::render::ShapeCache& shapes = app.GetRenderer().Shapes();
    std::size_t mostShapeBytes = 0;
    const auto drawn = app.OnFrameDrawn.SubscribeScoped(
        [&] { mostShapeBytes = std::max(mostShapeBytes, shapes.Bytes()); });

    // The first start's consent form, faded in and waiting for the player.
    RunScript(app, "wait-until-active " + ConsentButton + "\nwait 1\n", "consent form");
    EXPECT_EQ(WakeUpsAtRest(app), "") << "with the consent form waiting";

    const std::vector<std::string> levels = ShippedLevels();
    const int played = 8;
    ASSERT_GE(static_cast<int>(levels.size()), played + 1);
    std::vector<int> sizesSeen;
    std::ostringstream first;
    first << "tap " << ConsentButton << "\n";
    RunScript(app, first.str(), "consent given");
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
        RunScript(app, "tap " + Win + "/NextLevel\n", "next level");
    }

    EXPECT_GT(shapes.RasterisedBytes(), shapes.BudgetBytes())
        << "the play must ask for more shapes than the budget for the bound to be seen";
    EXPECT_LE(mostShapeBytes, shapes.BudgetBytes());
}

}  // namespace
}  // namespace quendle::main::testing
