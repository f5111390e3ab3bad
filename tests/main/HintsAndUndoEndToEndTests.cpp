// The hint ladder and the entry history as a player meets them: the real game binary plays by
// script, headless at 540 x 960, over a fresh data folder, and keeps its screenshots in
// build/<preset>/artifacts/hints_*.png and undo_*.png for a look.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/Artifacts.h"
#include "support/Files.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace quendle::main::testing {
namespace {

namespace fs = std::filesystem;

const std::string Bar = Screen + "/HintBar";
const std::string Message = Bar + "/Message/Text";

// The level screen of the catalogue's only level, its tutorial dismissed.
std::string OpenLevel() {
    return AnswerConsent() + "wait-until-text " + Screen + "/Title \"LEVEL 1\"\n" +
           "wait-until-inactive " + Cover + "\n" + "wait-until-active " + Screen +
           "/TutorialPopup/Card/GotIt\n" + "tap " + Screen + "/TutorialPopup/Card/GotIt\n" +
           "wait 1\n";
}

std::string Shot(const std::string& name) {
    return "wait 0.5\nscreenshot " + (tests::Artifacts() / (name + ".png")).string() + "\n";
}

// The record under "UserData" in the preference store's file (a header line, then the body).
nlohmann::json StoredProgress(const fs::path& data) {
    std::stringstream file(tests::ReadFile(data / "preferences.dat"));
    std::string header;
    std::getline(file, header);
    std::string body((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return nlohmann::json::parse(nlohmann::json::parse(body).at("UserData").get<std::string>());
}

// The sparsest 5x5 level of the shipped catalogue: its third column has only the bottom cell
// free (13, 16, 18, 3 and 15 to find), the first line with one gap.
const std::string Sparse5x5 =
    "5,!11,13,!22,!14,6,!17,16,1,!25,!7,!9,18,!19,!12,23,!8,3,!21,!10,!24,!20,!15,!2,4";

TEST(HintsEndToEnd, TheLadderMarksTheLineThenTheCellWithItsReasonThenFillsIt) {
    tests::TempFolder folder;
    const fs::path assets = folder.Path() / "assets";
    const fs::path data = folder.Path() / "data";
    MakeAssetsWithLevels(assets, {Sparse5x5});
    const std::string cell22 = Screen + "/Board/Grid5x5/Cell22/Label";
    const std::string script =
        OpenLevel() + "expect-hidden " + Bar + "/Message\n" + Shot("hints_0_level") + "key H\n" +
        Shot("hints_1_line") + "expect-text " + Message + " \"Look at the marked line\"\n" +
        "expect-shown " + Screen + "/Board/Grid5x5/Cell2/Hint\n" + "expect-shown " + Screen +
        "/Board/Grid5x5/Cell22/Hint\n" + "expect-hidden " + Screen + "/Board/Grid5x5/Cell1/Hint\n" +
        "tap " + Bar + "/Keys/Hint\n" + "expect-text " + Message +
        " \"Column 3 needs 15 more and only one cell is left\"\n" + "expect-text " + cell22 +
        " \"\"\n" + Shot("hints_2_cell") + "key H\n" + "expect-text " + cell22 + " \"15\"\n" +
        "expect-hidden " + Bar + "/Message\n" + Shot("hints_3_filled") +
        // The fill is an entry: undo takes it back.
        "key Ctrl+Z\n" + "expect-text " + cell22 + " \"\"\n" + "key Ctrl+Shift+Z\n" +
        "expect-text " + cell22 + " \"15\"\n";

    const RunResult run = RunGame(data, script, assets, "540x960");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    EXPECT_EQ(StoredProgress(data)["HintsUsed"], (nlohmann::json{{"0", 3}}));
    std::vector<std::string> steps;
    for (const auto& event : AttributionEvents(data)) {
        if (event["event"] == "g_hint_used") {
            EXPECT_EQ(event["values"]["level_order"], "0");
            steps.push_back(event["values"]["hint_step"]);
        }
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(UndoEndToEnd, UndoAndRedoWorkAcrossAFailedCheckAndAreRefusedDuringIt) {
    tests::TempFolder folder;
    const fs::path assets = folder.Path() / "assets";
    const fs::path data = folder.Path() / "data";
    MakeAssetsWithLevels(assets, {"2,!7,6,9,!5,1,4,3,8"});
    const std::string grid = Screen + "/Board/Grid3x3";
    const std::string script =
        OpenLevel() + "tap " + Screen + "/Keyboard/Key7\n" + "tap " + Screen + "/Keyboard/KeyOK\n" +
        "tap " + Screen + "/Keyboard/Key4\n" + "tap " + Screen + "/Keyboard/KeyOK\n" +
        // The check runs: undo is refused as taps are.
        "key Ctrl+Z\n" + "tap " + Bar + "/Keys/Undo\n" + "expect-text " + grid +
        "/Cell4/Label \"4\"\n" + "wait 2\n" + "expect-shown " + grid + "/Cell4/Wrong\n" +
        Shot("undo_0_failed_check") + "key Ctrl+Z\n" + "expect-text " + grid +
        "/Cell4/Label \"\"\n" + Shot("undo_1_undone") + "key Ctrl+Z\n" + "expect-text " + grid +
        "/Cell1/Label \"\"\n" + "tap " + Bar + "/Keys/Redo\n" + "expect-text " + grid +
        "/Cell1/Label \"7\"\n" + "key Ctrl+Y\n" + "expect-text " + grid + "/Cell4/Label \"4\"\n" +
        Shot("undo_2_redone") + "tap " + Bar + "/Keys/Undo\n" + "tap " + Screen +
        "/Keyboard/Key5\n" + "expect-text " + grid + "/Cell4/Label \"5\"\n" +
        // A new entry drops what was undone; the only level wins and comes round again.
        "tap " + Bar + "/Keys/Redo\n" + "expect-text " + grid + "/Cell4/Label \"5\"\n" + "tap " +
        Screen + "/Keyboard/KeyOK\n" + "wait-until-text " + Win +
        "/NextLevel/Caption \"NEXT LEVEL 1\"\n";

    const RunResult run = RunGame(data, script, assets, "540x960");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(StoredProgress(data)["HintsUsed"], nlohmann::json::object()) << "no hint was taken";
}

}  // namespace
}  // namespace quendle::main::testing
