// The game assembled in this process (GameApplication), driven by scripts and by the root
// notifier itself.
#include <gtest/gtest.h>

#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core_game/screen/CoreGameScreen.h"
#include "engine/app/AppCommandLine.h"
#include "engine/async/UnobservedFailures.h"
#include "main/ApplicationEntryPoint.h"
#include "main/app/GameApplication.h"
#include "main/root_state/IChangeRootStateNotifier.h"
#include "support/AsyncTestFixture.h"
#include "support/Files.h"
#include "support/GameRun.h"
#include "support/InProcessGame.h"
#include "support/InProcessScript.h"
#include "support/TempFolder.h"

namespace quendle::main::testing {
namespace {

using tests::ReadFile;
using tests::TempFolder;
using tests::WriteFile;

/// A game over a fresh data folder and its own copy of the assets, headless on a fixed step.
class InProcessGame : public ::testing::Test {
protected:
    // Uses the default options, which point at `data` under the temp folder and at `assets`. A
    // test fills `assets` first, and edits a config there before this call if the start-up is to
    // meet the edit.
    void Start() { Start(tests::InProcessGameOptions(folder.Path() / "data", assets)); }
    void Start(app::GameOptions options) {
        game = std::make_unique<app::GameApplication>(std::move(options));
        // Installed once the game is constructed, so failures raised inside the constructor do not
        // reach `reported`. The handler captures `this`, and it is process-wide, so it has to be
        // taken out again before the fixture dies.
        engine::async::UnobservedFailures::SetHandlerWithOrigin(
            [this](std::exception_ptr failure, const char*) {
                reported.push_back(engine::async::testing::MessageOf(failure));
            });
    }

    void TearDown() override {
        // The game goes first, while the handler and `reported` are still there to take a failure
        // raised during its shutdown. Only then is the handler cleared, because it holds a pointer
        // to this fixture.
        game.reset();
        engine::async::UnobservedFailures::SetHandlerWithOrigin({});
    }

    /// Runs script lines against the game; a failed check ends the test.
    void Run(const std::string& lines) { RunScript(game->App(), lines, "in-process"); }

    // Dereferences the node and the component unchecked, so it needs a started game whose first
    // scene still holds the "EntryPoint" node.
    ApplicationEntryPoint& EntryPoint() {
        return *game->FirstScene()->Find("EntryPoint")->GetComponent<ApplicationEntryPoint>();
    }
    // Resolves the notifier from the entry point's own scene container, so a request made here
    // goes to the same root state machine the game runs on.
    root_state::IChangeRootStateNotifier& Notifier() {
        return *EntryPoint()
                    .sceneApplicationContext->Container()
                    .Resolve<root_state::IChangeRootStateNotifier>();
    }
    // Gives nullptr when no game screen is in the scene, for example after a move to the menu, so
    // callers can test for its absence.
    core_game::screen::CoreGameScreen* GameScreen() {
        auto* node = game->Scene().Find(Screen);
        return node != nullptr ? node->GetComponent<core_game::screen::CoreGameScreen>() : nullptr;
    }

    TempFolder folder;
    // Initialised from `folder`, so it must stay declared after it.
    std::filesystem::path assets = folder.Path() / "assets";
    std::unique_ptr<app::GameApplication> game;
    // Members are destroyed in reverse order, so this list would go before `game`. TearDown
    // therefore drops the game explicitly while the list is still alive.
    std::vector<std::string> reported;
};

TEST_F(InProcessGame, AFailedStartUpIsShownOnThePreloaderAndItsRetryStartsAgainFromTheBeginning) {
    MakeAssetsWithLevels(assets, ShippedLevels());
    const auto config = assets / "configs" / "DefaultGeneralConfig.json";
    const std::string good = ReadFile(config);
    // Text where the config expects a number makes loading fail. The valid content was read
    // beforehand so that it can be put back for the retry.
    WriteFile(config, R"({"interstitialCooldown": "thirty"})");
    Start();

    // The 30 extra frames, followed by the same check, show that the failure stays up and nothing
    // retries by itself; the run count of 1 below confirms it.
    Run(AnswerConsent() +
        "wait-until-active FirstScene/Preloader/Failure\n"
        "expect-inactive FirstScene/Preloader/Indicator\n"
        "expect-text FirstScene/Preloader/Failure/Retry \"RETRY\"\n"
        "frames 30\n"
        "expect-active FirstScene/Preloader/Failure\n");
    EXPECT_EQ(EntryPoint().StartupRuns(), 1);
    ASSERT_FALSE(reported.empty());
    EXPECT_NE(reported.front().find("interstitialCooldown"), std::string::npos);

    // The player fixes nothing, but whatever failed has come right (here: the asset).
    WriteFile(config, good);
    Run("tap FirstScene/Preloader/Failure/Retry\n"
        "wait-until-text " +
        Screen +
        "/Title \"LEVEL 1\"\n"
        "wait-until-inactive FirstScene/Preloader\n");
    EXPECT_EQ(EntryPoint().StartupRuns(), 2);

    const std::string log = ReadFile(folder.Path() / "data" / "Current.log");
    EXPECT_NE(log.find("The start-up failed; the player is offered a retry"), std::string::npos);
    EXPECT_NE(log.find("Starting the application again (run 2)"), std::string::npos);
}

TEST_F(InProcessGame, TheFrameRateOfTheCommandLineStaysTheLoopsCapThroughTheStartUp) {
    MakeAssetsWithLevels(assets, ShippedLevels());
    app::GameOptions options = tests::InProcessGameOptions(folder.Path() / "data", assets);
    CLI::App cli;
    engine::app::AddAppOptions(cli, options.app);
    // CLI11 writes the parsed values into `options.app` through the bindings made above, so the
    // options may be moved into the game only after this call. The `false` says that the string
    // does not begin with a program name.
    cli.parse("--fps 144", false);
    Start(std::move(options));

    Run(AnswerConsent() + "wait-until-text " + Screen + "/Title \"LEVEL 1\"\nwait-until-inactive " +
        Cover + "\n");
    // Checked after the level is on screen, so a start-up step that set its own rate would show.
    // At 144 frames per second the interval is 1/144 s, about 6.9 ms.
    EXPECT_EQ(game->App().Settings().targetFrameRate, 144.0);
    EXPECT_DOUBLE_EQ(game->App().FrameInterval(), 1.0 / 144.0) << "the cap the loop paces by";
    EXPECT_TRUE(reported.empty());
}

TEST_F(InProcessGame, EveryGameRequestEntersAFreshGameStateAndAWinRequestFromTheMenuIsRefused) {
    MakeAssetsWithLevels(assets, ShippedLevels());
    Start();
    Run(AnswerConsent() + "wait-until-text " + Screen + "/Title \"LEVEL 1\"\nwait-until-inactive " +
        Cover + "\n");
    // A Ref turns false once its component is destroyed, which lets the test see that a screen is
    // gone without touching a dangling pointer.
    const engine::scene::Ref<core_game::screen::CoreGameScreen> first(GameScreen());

    // Level numbers in the payload count from zero, so 4 appears as "LEVEL 5".
    Notifier().RequestCoreGame(root_state::CoreStatePayload(4));
    Run("wait-until-text " + Screen + "/Title \"LEVEL 5\"\nwait-until-inactive " + Cover + "\n");
    const engine::scene::Ref<core_game::screen::CoreGameScreen> second(GameScreen());
    EXPECT_FALSE(first) << "the first screen went with its state";

    // The same level again: the title cannot tell the old screen from the new one. The two frames
    // let the change begin before the waits, which the old screen could otherwise satisfy, and the
    // expired `second` proves the replacement.
    Notifier().RequestCoreGame(root_state::CoreStatePayload(4));
    Run("frames 2\nwait-until-text " + Screen + "/Title \"LEVEL 5\"\nwait-until-inactive " + Cover +
        "\n");
    EXPECT_FALSE(second);
    EXPECT_NE(GameScreen(), nullptr);
    EXPECT_TRUE(reported.empty());

    // The root table has no win transition from the main menu: the request is refused and
    // reported, and the menu stays current.
    Notifier().RequestMainMenu();
    // Gives the change to the menu time to finish. The empty list asserted next ensures that the
    // single failure counted below comes from the win request alone.
    Run("wait 0.5\n");
    ASSERT_TRUE(reported.empty());
    Notifier().RequestWinGame(root_state::WinStatePayload(0, 1, "2,7,6,9,5,1,4,3,8"));
    Run("frames 1\n");
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_EQ(reported.back(),
              "State 'MainMenuState' is not configured for 'RootStateMachineTrigger.WinScreen' "
              "trigger.");
}

}  // namespace
}  // namespace quendle::main::testing
