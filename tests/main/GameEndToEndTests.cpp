// The real game binary, headless on a fixed step, driven by scripts over fresh data folders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"

namespace quendle::main::testing {
namespace {

const std::string InitializationState = "quendle::bootstrap::InitializationState";
const std::string CoreGameState = "quendle::core_game::states::CoreGameState";
const std::string WinGameState = "quendle::core_game::states::WinGameState";

std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& events,
                                        const std::string& name) {
    std::vector<nlohmann::json> found;
    for (const auto& event : events) {
        if (event.value("event", "") == name) {
            found.push_back(event);
        }
    }
    return found;
}

TEST(Game, PlaysLevelOneToTheNextLevelAndKeepsTheProgressAcrossARestart) {
    Folder folder;
    const auto data = folder.Path() / "data";
    const auto levels = ShippedLevels();

    const RunResult first = RunGame(data, PlayLevel(levels[0], 0, 1, true) + NextLevel(1));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("script passed"), std::string::npos) << first.output;

    const RunResult second =
        RunGame(data, "wait-until-text " + Screen + "/Title \"LEVEL 2\"\nwait-until-inactive " +
                          Cover + "\nexpect-inactive " + Screen + "/TutorialPopup/Card\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;

    // The logging hook's four lines around every transition, first one set with the start.
    const std::string log = ReadFile(data / "Current.log");
    for (const std::string& line :
         {"Starting exit from the state: " + InitializationState,
          "Exit from the state finished: " + InitializationState,
          "Starting enter to the state: " + CoreGameState, "Entered state: " + CoreGameState,
          "Starting exit from the state: " + CoreGameState,
          "Exit from the state finished: " + CoreGameState,
          "Starting enter to the state: " + WinGameState, "Entered state: " + WinGameState,
          "Starting exit from the state: " + WinGameState,
          "Exit from the state finished: " + WinGameState}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(Count(log, "Entered state: " + InitializationState), 2);
    EXPECT_EQ(Count(log, "Entered state: " + CoreGameState), 3);  // level 1, level 2, level 2
    EXPECT_EQ(Count(log, "Entered state: " + WinGameState), 1);
    EXPECT_EQ(Count(log, "[Error]"), 0) << log;

    const auto events = AttributionEvents(data);
    EXPECT_EQ(EventsNamed(events, "app_login").size(), 2U) << "one login event per start";
    const auto finished = EventsNamed(events, "g_finish_level");
    ASSERT_EQ(finished.size(), 1U);
    const auto& values = finished[0]["values"];
    EXPECT_EQ(values["level_order"], "0");
    EXPECT_EQ(values["balance_id"], "0");
    EXPECT_EQ(values["level_type"], "Standart");
    EXPECT_EQ(values["is_fake"], "False");
    EXPECT_TRUE(values.contains("sec_count"));
}

TEST(Game, AfterTheLastLevelOfTheCatalogueTheNextOneIsTheFirst) {
    Folder folder;
    const auto levels = ShippedLevels();
    const auto assets = folder.Path() / "assets";
    MakeAssetsWithLevels(assets, {levels[0], levels[1]});

    const RunResult run = RunGame(folder.Path() / "data",
                                  PlayLevel(levels[0], 0, 1, true) + NextLevel(1) +
                                      PlayLevel(levels[1], 1, 0, false) + NextLevel(0),
                                  assets);
    ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST(Game, AStoredNextLevelPastTheEndOfTheCataloguePlaysTheFirstLevel) {
    Folder folder;
    const auto data = folder.Path() / "data";
    const auto levels = ShippedLevels();
    // Three levels won with the shipped catalogue: the next level stored is the fourth.
    const RunResult longer = RunGame(data, PlayLevel(levels[0], 0, 1, true) + NextLevel(1) +
                                               PlayLevel(levels[1], 1, 2, false) + NextLevel(2) +
                                               PlayLevel(levels[2], 2, 3, false) + NextLevel(3));
    ASSERT_EQ(longer.exitCode, 0) << longer.output;

    // An update that ships only two levels: the game goes on from the first one, and on.
    const auto assets = folder.Path() / "assets";
    MakeAssetsWithLevels(assets, {levels[0], levels[1]});
    const RunResult shorter =
        RunGame(data, PlayLevel(levels[0], 0, 1, false) + NextLevel(1), assets);
    ASSERT_EQ(shorter.exitCode, 0) << shorter.output;
    const std::string log = ReadFile(data / "Current.log");
    EXPECT_NE(log.find("The stored next level 3 is outside the catalogue of 2 levels"),
              std::string::npos);
}

}  // namespace
}  // namespace quendle::main::testing
