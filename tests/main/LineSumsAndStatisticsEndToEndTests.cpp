// The real game binary, headless, with the line-sum gauges switched on over three levels of
// three board sizes, and the statistics page those wins fill, across a restart. The frames are
// kept as artifacts for review.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/Artifacts.h"
#include "support/Files.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace quendle::main::testing {
namespace {

namespace fs = std::filesystem;
using tests::ReadFile;
using tests::TempFolder;

const std::string Menu = "MainCanvas/Container/MainMenu";
const std::string Pages = "MainCanvas/Foreground";
const std::string MainPage = Pages + "/SettingsMain";
const std::string StatisticsPage = Pages + "/SettingsStatistics";
const std::string Gauges = Screen + "/LineSums";
const std::string PopupMain = Screen + "/SettingsPopup/Card/Main";

const std::vector<std::string> Levels = {
    "2,7,6,9,!5,1,4,3,8",
    "!16,3,2,13,5,10,11,8,9,6,!7,12,4,15,14,!1",
    "!17,24,1,8,15,23,!5,7,14,16,4,6,!13,20,22,10,12,19,!21,3,11,18,25,2,9",
};

nlohmann::json StoredPreferences(const fs::path& data) {
    const std::string file = ReadFile(data / "preferences.dat");
    const auto body = file.find('\n');
    return body == std::string::npos ? nlohmann::json::object()
                                     : nlohmann::json::parse(file.substr(body + 1));
}

std::string TapShown(const std::string& node) {
    return "wait-until-shown " + node + "\ntap " + node + "\n";
}

std::string Shot(const fs::path& file) {
    fs::remove(file);
    return "screenshot " + file.string() + "\n";
}

/// The level's settings popup: its theme row pressed once (the next theme), then closed.
std::string NextTheme() {
    return "tap " + Screen + "/SettingsButton\n" + "tap " + PopupMain + "/Theme\n" + "tap " +
           PopupMain + "/DoneButton\n";
}

/// The level screen of `levelNumber` (0-based) taking taps, its tutorial closed.
std::string LevelShown(int levelNumber) {
    return "wait-until-text " + Screen + "/Title \"LEVEL " + std::to_string(levelNumber + 1) +
           "\"\nwait-until-inactive " + Cover + "\nwait-until-active " + Screen +
           "/TutorialPopup/Card/GotIt\ntap " + Screen + "/TutorialPopup/Card/GotIt\n";
}

std::string Keys(const std::string& digits) {
    std::string script;
    for (const char digit : digits) {
        script += "key " + std::string(1, digit) + "\n";
    }
    return script + "key Return\n";
}

std::string Gauge(const std::string& line, const std::string& face, const std::string& sum) {
    return "expect-shown " + Gauges + "/" + line + "/" + face + "\nexpect-text " + Gauges + "/" +
           line + "/" + face + "/Text \"" + sum + "\"\n";
}

TEST(LineSumsAndStatistics, GaugesOnThreeBoardsAndTheStatisticsOfTheirWinsAcrossARestart) {
    TempFolder folder;
    const auto data = folder.Path() / "data";
    const auto assets = folder.Path() / "assets";
    MakeAssetsWithLevels(assets, Levels);
    const auto shots = tests::Artifacts();

    // Level 1 (3x3): off until the popup's row turns it on. A 9 in the middle puts its row,
    // column and both diagonals over 15 while the others are on it; the failed check ends the
    // run before it began, then the 5 wins.
    std::string first = AnswerConsent() + LevelShown(0) +
                        "wait-until-inactive FirstScene/Preloader\nexpect-hidden " + Gauges + "\n";
    first += "tap " + Screen + "/SettingsButton\n" + TapShown(PopupMain + "/LineSums/Switch") +
             "tap " + PopupMain + "/DoneButton\n";
    first += "key 9\n" + Gauge("Row0", "Equal", "15") + Gauge("Row1", "Over", "19") +
             Gauge("Column1", "Over", "19") + Gauge("Column2", "Equal", "15") +
             Gauge("Diagonal", "Over", "19") + Gauge("AntiDiagonal", "Over", "19");
    first += Shot(shots / "line_sums_3x3_light.png");
    first += NextTheme() + Shot(shots / "line_sums_3x3_dark.png");
    first += NextTheme() + Shot(shots / "line_sums_3x3_high_contrast.png");
    first += NextTheme();
    first += "key Return\nwait-until-inactive " + Screen + "/Blocker\n";
    first += "tap " + Screen + "/Board/Grid3x3/Cell4\n" + "key BackSpace\n" +
             Gauge("Row1", "Below", "10") + Keys("5");
    first += "wait-until-text " + Win + "/NextLevel/Caption \"NEXT LEVEL 2\"\n" + NextLevel(1);

    // Level 2 (4x4), after 12 s of thought: the first row is on 34 once its 16 is typed.
    first += LevelShown(1) + "wait 12\n" + Keys("16") + Gauge("Row0", "Equal", "34") +
             Gauge("Column0", "Equal", "34") + Gauge("Row2", "Below", "27");
    first += Shot(shots / "line_sums_4x4_light.png") + Keys("7") + Keys("1");
    first += "wait-until-text " + Win + "/NextLevel/Caption \"NEXT LEVEL 3\"\n" + NextLevel(2);

    // Level 3 (5x5): one press of the hint (a hint used), then the L key hides the gauges and
    // shows them again.
    first += LevelShown(2) + "key h\n" + Keys("17") + Gauge("Row0", "Equal", "65") + "key l\n" +
             "expect-hidden " + Gauges + "\nkey l\n" + "expect-shown " + Gauges + "\n";
    first += Shot(shots / "line_sums_5x5_light.png") + Keys("5") + Keys("13") + Keys("21");
    first += "wait-until-text " + Win + "/NextLevel/Caption \"NEXT LEVEL 1\"\n";
    const RunResult firstRun = RunGame(data, first, assets, "540x960");
    ASSERT_EQ(firstRun.exitCode, 0) << firstRun.output;

    const auto preferences = StoredPreferences(data);
    EXPECT_EQ(preferences.value("line_sums", -1), 1) << "the switch is stored";
    const auto statistics = nlohmann::json::parse(preferences.at("Statistics").get<std::string>());
    ASSERT_EQ(statistics["WinSeconds"]["3"].size(), 1U) << statistics;
    ASSERT_EQ(statistics["WinSeconds"]["4"].size(), 1U) << statistics;
    ASSERT_EQ(statistics["WinSeconds"]["5"].size(), 1U) << statistics;
    EXPECT_EQ(statistics["CurrentRun"], 2);
    EXPECT_EQ(statistics["LongestRun"], 2);
    const double fourByFour = statistics["WinSeconds"]["4"][0].get<double>();
    EXPECT_GE(fourByFour, 12.0) << "the level's time runs from its first input to its win";
    EXPECT_LT(fourByFour, 30.0);

    // The next start keeps the switch: the gauges show at once.
    const auto seconds = static_cast<long long>(fourByFour + 0.5);
    const std::string fourByFourTime = std::to_string(seconds / 60) + ":" +
                                       (seconds % 60 < 10 ? "0" : "") +
                                       std::to_string(seconds % 60);
    std::string second = "wait-until-text " + Screen + "/Title \"LEVEL 1\"\nwait-until-inactive " +
                         Cover + "\n" + "tap " + Screen + "/SettingsButton\n";
    second += "expect-text " + PopupMain + "/LineSums/Caption \"Line sums\"\n" + "tap " +
              PopupMain + "/DoneButton\n" + "expect-shown " + Gauges + "\n";
    const RunResult secondRun = RunGame(data, second, assets, "540x960");
    ASSERT_EQ(secondRun.exitCode, 0) << secondRun.output;

    // One more win, then through the win screen's home control to the settings area, whose
    // statistics page opens by the keyboard (S opens it, Escape goes back) and by its row.
    std::string third = "wait-until-text " + Screen + "/Title \"LEVEL 1\"\nwait-until-inactive " +
                        Cover + "\n" + Keys("5") + "wait-until-text " + Win +
                        "/NextLevel/Caption \"NEXT LEVEL 2\"\n" + "wait-until-inactive " + Cover +
                        "\ntap " + Win + "/Home\n" + "wait-until-inactive " + Cover + "\n" +
                        TapShown(Menu + "/Settings");
    third += "wait-until-shown " + MainPage + "/Card/Rows/Statistics\n" + "expect-text " +
             MainPage + "/Card/Rows/Statistics/Caption \"Statistics\"\n" + "expect-text " +
             MainPage + "/Card/Rows/LineSums/Caption \"Line sums\"\n" +
             Shot(shots / "settings_main_with_statistics.png") + "key s\n" + "wait-until-shown " +
             StatisticsPage + "\n";
    const std::string table = StatisticsPage + "/Table/";
    third += "expect-text " + table + "Size3/Won \"2\"\n" + "expect-text " + table +
             "Size4/Won \"1\"\n" + "expect-text " + table + "Size5/Won \"1\"\n" + "expect-text " +
             table + "Size4/Best \"" + fourByFourTime + "\"\n" + "expect-text " + table +
             "Size4/Median \"" + fourByFourTime + "\"\n" + "expect-text " + StatisticsPage +
             "/Card/Rows/CurrentRun/Value \"3\"\n" + "expect-text " + StatisticsPage +
             "/Card/Rows/LongestRun/Value \"3\"\n" + "expect-text " + StatisticsPage +
             "/Card/Rows/Hints/Value \"1\"\n" + "expect-text " + StatisticsPage +
             "/Card/Rows/CurrentRun/Caption \"Current run\"\n" + "expect-text " + StatisticsPage +
             "/Header/Title \"STATISTICS\"\n" + Shot(shots / "settings_statistics.png");
    third += "key Escape\nwait-until-hidden " + StatisticsPage + "\nwait-until-shown " + MainPage +
             "\n" + TapShown(MainPage + "/Card/Rows/Statistics") + "wait-until-shown " +
             StatisticsPage + "\n" + TapShown(StatisticsPage + "/Header/Back") +
             "wait-until-shown " + MainPage + "\n";
    // The L key on the main page turns the line sums off.
    third += "key l\n";
    const RunResult thirdRun = RunGame(data, third, assets, "540x960");
    ASSERT_EQ(thirdRun.exitCode, 0) << thirdRun.output;
    EXPECT_EQ(StoredPreferences(data).value("line_sums", -1), 0);
    EXPECT_EQ(Count(thirdRun.output, "[Error]"), 0) << thirdRun.output;

    // Level 2 won, then the deletion of the player's data from the settings area empties the
    // statistics, in the store and in the running game: the next win is the only one.
    const std::string privacy = Pages + "/SettingsPrivacy";
    std::string fourth = Keys("16") + Keys("7") + Keys("1") + "wait-until-text " + Win +
                         "/NextLevel/Caption \"NEXT LEVEL 3\"\n" + "wait-until-inactive " + Cover +
                         "\ntap " + Win + "/Home\n" + "wait-until-inactive " + Cover + "\n" +
                         TapShown(Menu + "/Settings") + TapShown(MainPage + "/Card/Rows/About") +
                         TapShown(Pages + "/SettingsAbout/Card/Rows/PrivacySettings") +
                         TapShown(privacy + "/Card/Rows/DeleteData") +
                         TapShown("MainCanvas/Popups/DeleteMyDataPopup/Panel/Yes") + LevelShown(0) +
                         Keys("5") + "wait-until-text " + Win +
                         "/NextLevel/Caption \"NEXT LEVEL 2\"\n";
    const RunResult fourthRun =
        RunGame(data,
                "wait-until-text " + Screen + "/Title \"LEVEL 2\"\nwait-until-inactive " + Cover +
                    "\n" + fourth,
                assets);
    ASSERT_EQ(fourthRun.exitCode, 0) << fourthRun.output;
    const auto emptied =
        nlohmann::json::parse(StoredPreferences(data).at("Statistics").get<std::string>());
    EXPECT_EQ(emptied["WinSeconds"].size(), 1U) << emptied;
    EXPECT_EQ(emptied["WinSeconds"]["3"].size(), 1U) << emptied;
    EXPECT_EQ(emptied["CurrentRun"], 1);
    EXPECT_EQ(emptied["LongestRun"], 1);
}

}  // namespace
}  // namespace quendle::main::testing
