// The real game binary played the way a player goes through it, headless on a fixed step, each
// test over a fresh data folder, with the development backend serving on 127.0.0.1 and the SDK
// simulators behind the start-up: the first start, levels won across restarts, the tutorial per
// board size, the in-level settings and data deletion, and quitting from every screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dev_backend/DevBackendServer.h"
#include "support/Files.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace quendle::main::testing {
namespace {

using tests::ReadFile;
using tests::TempFolder;
using tests::WriteFile;

constexpr const char* BackendSecret = "game-journey-test-secret";
const std::string CoreGameState = "quendle::core_game::states::CoreGameState";
const std::string WinGameState = "quendle::core_game::states::WinGameState";
const std::string MainMenuState = "quendle::menu::MainMenuState";
const std::string Tutorial = Screen + "/TutorialPopup";
const std::string Settings = Screen + "/SettingsPopup/Card";
const std::string Menu = "MainCanvas/Container/MainMenu";
const std::string MenuSettings = "MainCanvas/Foreground/SettingsBackground";

/// The lines of `log` at error level or worse.
std::vector<std::string> ErrorLines(const std::string& log) {
    std::vector<std::string> errors;
    std::stringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("] [Error] [") != std::string::npos ||
            line.find("] [Critical] [") != std::string::npos) {
            errors.push_back(line);
        }
    }
    return errors;
}

/// Script lines: the level screen of `levelNumber` (0-based) is up, and its tutorial is shown or
/// not.
std::string ExpectLevel(int levelNumber, bool tutorial) {
    return "wait-until-text " + Screen + "/Title \"LEVEL " + std::to_string(levelNumber + 1) +
           "\"\nwait-until-inactive " + Cover + "\n" +
           (tutorial ? "expect-active " : "expect-inactive ") + Tutorial + "\n";
}

/// The game against the development backend, which a test's runs share.
class GameJourney : public ::testing::Test {
protected:
    void SetUp() override {
        dev_backend::BackendSettings settings;
        settings.secret = BackendSecret;
        settings.databasePath = folder.Path() / "backend" / "accounts.sqlite3";
        settings.configsPath =
            std::filesystem::path(QUENDLE_SOURCE_DIR) / "apps" / "dev_backend" / "configs.json";
        std::filesystem::create_directories(settings.databasePath.parent_path());
        backend = std::make_unique<dev_backend::DevBackendServer>(settings);
        backend->Start();
        // The game's runs find the backend and its secret where the configuration says.
        ::setenv("QUENDLE_BACKEND_SECRET", BackendSecret, 1);
        ::setenv("QUENDLE_BACKEND_PORT", std::to_string(backend->Port()).c_str(), 1);
    }

    void TearDown() override {
        backend.reset();
        ::unsetenv("QUENDLE_BACKEND_SECRET");
        ::unsetenv("QUENDLE_BACKEND_PORT");
    }

    /// One run of the game that must pass its script and leave no error in the log.
    RunResult Run(const std::string& script, const std::filesystem::path& assets = {}) {
        const std::size_t before = ReadFile(Data() / "Current.log").size();
        RunResult result = RunGame(Data(), script, assets);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        const std::string log = ReadFile(Data() / "Current.log");
        EXPECT_EQ(ErrorLines(log.substr(before)), std::vector<std::string>{});
        return result;
    }

    std::filesystem::path Data() const { return folder.Path() / "data"; }
    std::string Log() const { return ReadFile(Data() / "Current.log"); }

    TempFolder folder;
    std::unique_ptr<dev_backend::DevBackendServer> backend;
    const std::vector<std::string> levels = ShippedLevels();
};

TEST_F(GameJourney, TheFirstStartGoesThroughTheStartUpStraightIntoLevelOne) {
    Run(AnswerConsent() + ExpectLevel(0, true) + "wait-until-inactive FirstScene/Preloader\n");
    const std::string log = Log();
    EXPECT_EQ(Count(log, "Entered state: " + CoreGameState), 1);
    EXPECT_EQ(Count(log, "Entered state: " + MainMenuState), 0) << "not through the main menu";
    EXPECT_NE(log.find("Application installing started!"), std::string::npos);
}

TEST_F(GameJourney, ThreeLevelsWonInARowKeepTheirProgressAcrossARestartAfterEach) {
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        // Quit on the win screen: the progress was saved when the level was won.
        Run((level == 0 ? AnswerConsent() : "") + ExpectLevel(level, level == 0) +
            PlayLevel(levels[static_cast<std::size_t>(level)], level, level + 1, level == 0));
    }
    Run(ExpectLevel(3, false));

    std::vector<std::string> finished;
    for (const auto& event : AttributionEvents(Data())) {
        if (event.value("event", "") == "g_finish_level") {
            finished.push_back(event["values"].value("level_order", ""));
        }
    }
    EXPECT_EQ(finished, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(Count(Log(), "Entered state: " + WinGameState), 3);
}

TEST_F(GameJourney, TheTutorialIsShownOncePerBoardSizeAndNeverAgainAfterARestart) {
    // Two levels of each size, as the catalogue: 3x3, 3x3, 4x4, 4x4, 5x5, 5x5.
    const std::vector<std::string> catalogue = {levels[0], levels[1],  levels[8],
                                                levels[9], levels[30], levels[31]};
    const auto assets = folder.Path() / "assets";
    MakeAssetsWithLevels(assets, catalogue);
    auto play = [&](int index, bool tutorial) {
        const int next = (index + 1) % static_cast<int>(catalogue.size());
        return ExpectLevel(index, tutorial) +
               PlayLevel(catalogue[static_cast<std::size_t>(index)], index, next, tutorial) +
               NextLevel(next);
    };

    Run(AnswerConsent() + play(0, true) + play(1, false) + play(2, true), assets);
    // After a restart: the 4x4 tutorial was seen; the 5x5 one is new.
    Run(play(3, false) + play(4, true), assets);
    // And after one more, no size shows it again, the 3x3 after the catalogue's end included.
    Run(play(5, false) + ExpectLevel(0, false), assets);
}

TEST_F(GameJourney, TheInLevelSettingsPagesAndTheDeleteRequestStartLevelOneAgain) {
    Run(AnswerConsent() + ExpectLevel(0, true) + PlayLevel(levels[0], 0, 1, true) + NextLevel(1) +
        ExpectLevel(1, false) +
        // The pages, forth and back.
        "tap " + Screen +
        "/SettingsButton\n"
        "wait-until-active " +
        Settings +
        "/Main\n"
        "tap " +
        Settings +
        "/Main/AboutButton\n"
        "expect-active " +
        Settings + "/About\nexpect-inactive " + Settings +
        "/Main\n"
        "tap " +
        Settings +
        "/About/PrivacySettingsButton\n"
        "expect-active " +
        Settings +
        "/PrivacySettings\n"
        "tap " +
        Settings +
        "/PrivacySettings/AdsPreferencesButton\n"
        "expect-active " +
        Settings +
        "/AdsPreferences\n"
        "tap " +
        Settings +
        "/AdsPreferences/Back\n"
        "tap " +
        Settings +
        "/PrivacySettings/Back\n"
        "tap " +
        Settings +
        "/About/Back\n"
        "expect-active " +
        Settings +
        "/Main\n"
        "tap " +
        Settings +
        "/Main/DoneButton\n"
        "wait-until-inactive " +
        Screen +
        "/SettingsPopup\n"
        // Open again, down to the deletion page, and confirm.
        "tap " +
        Screen +
        "/SettingsButton\n"
        "wait-until-active " +
        Settings +
        "/Main\n"
        "tap " +
        Settings +
        "/Main/AboutButton\n"
        "tap " +
        Settings +
        "/About/PrivacySettingsButton\n"
        "tap " +
        Settings +
        "/PrivacySettings/DeleteMyDataButton\n"
        "expect-active " +
        Settings +
        "/DeleteMyData\n"
        "tap " +
        Settings +
        "/DeleteMyData/Back\n"
        "expect-active " +
        Settings +
        "/PrivacySettings\n"
        "tap " +
        Settings +
        "/PrivacySettings/DeleteMyDataButton\n"
        "tap " +
        Settings + "/DeleteMyData/ConfirmButton\n" +
        // Level 1 again, with its tutorial: the deleted progress had seen it.
        ExpectLevel(0, true));
    // The deletion was saved, and the tutorial seen since: a restart starts at level 1 without it.
    Run(ExpectLevel(0, false));
    EXPECT_EQ(Count(Log(), "Entered state: " + WinGameState), 1);
}

TEST_F(GameJourney, QuittingFromEveryScreenLeavesACleanLog) {
    struct Case {
        const char* screen;
        std::string script;
    };
    const std::string level = AnswerConsent() + ExpectLevel(0, true);
    const std::string homeTapped = level + PlayLevel(levels[0], 0, 1, true) +
                                   "wait-until-inactive " + Cover + "\ntap " + Win + "/Home\n";
    const std::string menu = homeTapped + "wait-until-shown " + Menu + "/ContinueGroup/Continue\n";
    const std::vector<Case> cases = {
        {"the preloader, during the start-up", "frames 1\n"},
        {"the consent form", "wait-until-active " + ConsentButton + "\n"},
        {"the level screen", level + "tap " + Tutorial + "/Card/GotIt\n"},
        {"the tutorial", level},
        {"the in-level settings", level + "tap " + Tutorial + "/Card/GotIt\ntap " + Screen +
                                      "/SettingsButton\nwait-until-active " + Settings + "/Main\n"},
        {"the win screen", level + PlayLevel(levels[0], 0, 1, true)},
        // While the menu opens: its entry (the loading cover, the layout, the texts, the
        // settings area) is still running when the game quits, and ends as cancelled.
        {"the way to the main menu", homeTapped + "frames 1\n"},
        {"the main menu, laid out", homeTapped + "wait-until-active " + Menu + "\n"},
        {"the main menu, its buttons shown", menu},
        {"the main menu, entered", menu + "wait-until-inactive " + Cover + "\n"},
        {"the main menu's settings, opening", menu + "wait-until-inactive " + Cover +
                                                  "\nwait-until-shown " + Menu + "/Settings\ntap " +
                                                  Menu + "/Settings\nframes 1\n"},
        {"the main menu's settings", menu + "wait-until-inactive " + Cover + "\nwait-until-shown " +
                                         Menu + "/Settings\ntap " + Menu +
                                         "/Settings\nwait-until-shown " + MenuSettings + "\n"},
        {"the next level's way in", level + PlayLevel(levels[0], 0, 1, true) +
                                        "wait-until-inactive " + Cover + "\ntap " + Win +
                                        "/NextLevel\nframes 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        std::filesystem::remove_all(Data());
        const RunResult run = Run(c.script);
        EXPECT_NE(run.output.find("script passed"), std::string::npos) << run.output;
        // The teardown disposed every service without a failure (a failing disposal is logged as
        // an error, one in a destructor goes to the console).
        EXPECT_EQ(run.output.find("container teardown"), std::string::npos) << run.output;
        EXPECT_EQ(Count(Log(), "Unobserved failure"), 0);
    }
}

// The flag is honoured by development builds only: a release build never logs requests.
TEST_F(GameJourney, WithTheVerboseHttpFlagEveryBackendRequestGoesThroughTheLoggingDecorator) {
    const auto assets = folder.Path() / "assets";
    MakeAssetsWithLevels(assets, levels);
    WriteFile(assets / "configs" / "HttpServiceConfiguration.json",
              R"({"verboseLoggingEnabled": true})");
    Run(AnswerConsent() + ExpectLevel(0, true), assets);

    const std::string log = Log();
    const std::string decorator = "] [LoggerHttpServiceDecorator] [";
    std::vector<std::string> requests;
    std::stringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(decorator) != std::string::npos &&
            line.find("] Request ") != std::string::npos) {
            requests.push_back(line.substr(line.find("] Request ") + 2));
        }
    }
#ifndef QUENDLE_DEBUG_BUILD
    EXPECT_EQ(requests, std::vector<std::string>{}) << "a release build ignores the flag";
    EXPECT_NE(log.find("[LoginStep] Logged in to the backend"), std::string::npos) << log;
    return;
#endif
    // The start-up's login and configuration requests, each answered.
    ASSERT_EQ(requests.size(), 2U) << log;
    EXPECT_NE(requests[0].find("login/device"), std::string::npos) << requests[0];
    EXPECT_NE(requests[1].find("configuration"), std::string::npos) << requests[1];
    EXPECT_EQ(Count(log, "] Response Post : "), 2) << log;
    EXPECT_EQ(log.find(BackendSecret), std::string::npos) << "the secret is never logged";
}

}  // namespace
}  // namespace quendle::main::testing
