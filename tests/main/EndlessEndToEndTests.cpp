// The endless mode in the real game binary, headless on a fixed step, driven by scripts over a
// fresh data folder: entered from the main menu, endless levels 1 and 2 won, and after a restart
// the endless level reached is still the one the mode goes on from, the catalogue's progress
// apart from it, until the deletion of the player's data puts it back to level 1. The screens are
// kept in the artifacts folder (endless-*.png) for a look.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "core_game/level_tool/EndlessLevelGenerator.h"
#include "support/Artifacts.h"
#include "support/Files.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace quendle::main::testing {
namespace {

using tests::ReadFile;
using tests::TempFolder;

const std::string Menu = "MainCanvas/Container/MainMenu";
const std::string GotIt = Screen + "/TutorialPopup/Card/GotIt";

/// The preference store's entries: the file's body after its header line.
nlohmann::json StoredPreferences(const std::filesystem::path& data) {
    const std::string file = ReadFile(data / "preferences.dat");
    return nlohmann::json::parse(file.substr(file.find('\n') + 1));
}

std::string StoredEndless(const std::filesystem::path& data) {
    return StoredPreferences(data).value("EndlessProgress", std::string());
}

std::string Shot(const std::string& name) {
    return "screenshot " + (tests::Artifacts() / ("endless-" + name + ".png")).string() + "\n";
}

/// From the win screen's home control to the main menu, its buttons connected.
std::string HomeToMenu() {
    return "wait-until-inactive " + Cover + "\ntap " + Win + "/Home\nwait-until-inactive " + Cover +
           "\nwait-until-shown " + Menu + "/Endless\n";
}

/// Endless level `index` on screen, its tutorial closed when `tutorial`, played to its win screen.
std::string PlayEndless(int index, bool tutorial) {
    const auto level = core_game::level_tool::EndlessLevelGenerator().Make(index);
    std::string script = "wait-until-text " + Screen + "/Title \"ENDLESS " + std::to_string(index) +
                         "\"\nwait-until-inactive " + Cover + "\n";
    if (tutorial) {
        script += "wait-until-active " + GotIt + "\ntap " + GotIt + "\nwait 0.5\n";
    }
    script += Shot("level-" + std::to_string(index));
    script += TypeSolution(level->Text);
    script += "wait-until-text " + Win + "/NextLevel/Caption \"NEXT: ENDLESS " +
              std::to_string(index + 1) + "\"\nwait-until-inactive " + Cover + "\n" +
              Shot("win-" + std::to_string(index));
    return script;
}

TEST(EndlessMode, EntersFromTheMenuWinsTwoLevelsAndKeepsTheLevelReachedUntilTheDataIsDeleted) {
    TempFolder folder;
    const auto data = folder.Path() / "data";
    const auto levels = ShippedLevels();

    std::string first = AnswerConsent() + PlayLevel(levels[0], 0, 1, true) + HomeToMenu() +
                        Shot("menu") + "expect-text " + Menu + "/Endless/Label \"ENDLESS\"\n" +
                        "tap " + Menu + "/Endless\n";
    // Endless level 1 is a 4x4 board, level 2 a 5x5 one: each shows its size's tutorial once.
    first += PlayEndless(1, true);
    first += "tap " + Win + "/NextLevel\n";
    first += PlayEndless(2, true);
    first += HomeToMenu();
    const RunResult played = RunGame(data, first, {}, "540x960");
    ASSERT_EQ(played.exitCode, 0) << played.output;

    const auto stored = ReadFile(data / "Current.log");
    EXPECT_EQ(Count(stored, "[Error]"), 0) << stored;

    // Restarted: the catalogue goes on at its level 2; the key E takes the menu into the endless
    // mode, at the level after the two won.
    const std::string second =
        PlayLevel(levels[1], 1, 2, false) + HomeToMenu() + "key E\nwait-until-text " + Screen +
        "/Title \"ENDLESS 3\"\nwait-until-inactive " + Cover + "\n" + Shot("level-3-after-restart");
    const RunResult restarted = RunGame(data, second, {}, "540x960");
    ASSERT_EQ(restarted.exitCode, 0) << restarted.output;
    EXPECT_EQ(StoredEndless(data), R"({"NextLevel":3})");
    EXPECT_EQ(nlohmann::json::parse(StoredPreferences(data).at("UserData").get<std::string>())
                  .at("NumberOfNextLevel"),
              2)
        << "the catalogue's progress apart";

    // The deletion of the player's data puts the endless mode back to its first level.
    const std::string Pages = "MainCanvas/Foreground";
    std::string third = PlayLevel(levels[2], 2, 3, false) + HomeToMenu();
    for (const std::string& tap : {Menu + "/Settings", Pages + "/SettingsMain/Card/Rows/About",
                                   Pages + "/SettingsAbout/Card/Rows/PrivacySettings",
                                   Pages + "/SettingsPrivacy/Card/Rows/DeleteData",
                                   std::string("MainCanvas/Popups/DeleteMyDataPopup/Panel/Yes")}) {
        third += "wait-until-shown " + tap + "\ntap " + tap + "\n";
    }
    third += PlayLevel(levels[0], 0, 1, true) + HomeToMenu() + "tap " + Menu +
             "/Endless\nwait-until-text " + Screen + "/Title \"ENDLESS 1\"\n";
    const RunResult deleted = RunGame(data, third);
    ASSERT_EQ(deleted.exitCode, 0) << deleted.output;
    EXPECT_EQ(Count(deleted.output, "[Error]"), 0) << deleted.output;
}

TEST(EndlessMode, TheCataloguesLastLevelOffersTheEndlessModeBesideTheNextLevel) {
    TempFolder folder;
    const auto assets = folder.Path() / "assets";
    const auto data = folder.Path() / "data";
    const auto levels = ShippedLevels();
    MakeAssetsWithLevels(assets, {levels[0]});

    const std::string script =
        AnswerConsent() + PlayLevel(levels[0], 0, 0, true) + "wait-until-inactive " + Cover +
        "\nwait-until-shown " + Win + "/Endless\nexpect-text " + Win +
        "/Endless/Label \"GO ON ENDLESSLY\"\nexpect-text " + Win +
        "/NextLevel/Caption \"NEXT LEVEL 1\"\n" + Shot("offer") + "tap " + Win +
        "/Endless\nwait-until-text " + Screen + "/Title \"ENDLESS 1\"\n";
    const RunResult run = RunGame(data, script, assets, "540x960");
    ASSERT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
}  // namespace quendle::main::testing
