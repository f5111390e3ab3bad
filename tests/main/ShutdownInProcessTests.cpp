// Quitting the game assembled in this process: after the teardown no sink of the log manager is
// open any more and the log holds no error. One game per process: the log manager closes its
// sinks once, for good.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "logger/managers/LogManager.h"
#include "main/ApplicationEntryPoint.h"
#include "main/app/GameApplication.h"
#include "main/root_state/IChangeRootStateNotifier.h"
#include "support/Files.h"
#include "support/GameRun.h"
#include "support/InProcessGame.h"
#include "support/InProcessScript.h"
#include "support/TempFolder.h"

namespace quendle::main::testing {
namespace {

using tests::ReadFile;
using tests::TempFolder;

/// The files this process holds open.
std::vector<std::filesystem::path> OpenFiles() {
    std::vector<std::filesystem::path> files;
    // Linux lists one symlink per open descriptor here, so a file opened twice appears twice in
    // the result.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        // A descriptor can be closed between the listing and this read; the error overload then
        // skips it instead of throwing.
        if (!error) {
            files.push_back(target);
        }
    }
    return files;
}

TEST(GameShutdown, QuittingFromTheMainMenuClosesEverySinkAndLeavesNoErrorInTheLog) {
    TempFolder folder;
    const auto assets = folder.Path() / "assets";
    MakeAssetsWithLevels(assets, ShippedLevels());
    auto game = std::make_unique<app::GameApplication>(
        tests::InProcessGameOptions(folder.Path() / "data", assets));
    const auto run = [&game](const std::string& lines) {
        RunScript(game->App(), lines, "shutdown");
    };
    // Level 1 has to be on screen with its cover gone before the main menu is requested below.
    run(AnswerConsent() + "wait-until-text " + Screen + "/Title \"LEVEL 1\"\nwait-until-inactive " +
        Cover + "\n");
    auto& entryPoint =
        *game->FirstScene()->Find("EntryPoint")->GetComponent<ApplicationEntryPoint>();
    entryPoint.sceneApplicationContext->Container()
        .Resolve<root_state::IChangeRootStateNotifier>()
        ->RequestMainMenu();
    // The request alone is not waited for; this script runs the game until the menu is active and
    // uncovered.
    run("wait-until-active MainCanvas/Container/MainMenu\nwait-until-inactive " + Cover + "\n");

    const auto log = logger::managers::LogManager::PathToLogs();
    ASSERT_EQ(log, folder.Path() / "data" / "Current.log");
    // Compares file identity, not spelling. Targets such as "pipe:[123]" name no real path, and
    // with the error overload they count as no match instead of throwing.
    const auto isLog = [&log](const std::filesystem::path& file) {
        std::error_code ignored;
        return std::filesystem::equivalent(file, log, ignored);
    };
    const auto open = OpenFiles();
    // Finding exactly one match here shows that the predicate recognises the open log, which gives
    // the zero after the teardown its meaning.
    ASSERT_EQ(std::count_if(open.begin(), open.end(), isLog), 1) << "the log is written";

    // Destroyed here, not at the end of the scope, so that the checks below see the state after
    // the teardown.
    game.reset();

    const auto stillOpen = OpenFiles();
    EXPECT_EQ(std::count_if(stillOpen.begin(), stillOpen.end(), isLog), 0);
    const std::string closing = "A line after the teardown";
    logger::managers::LogManager::Logger()->Warning("A line after the teardown");
    const std::string text = ReadFile(log);
    EXPECT_EQ(text.find(closing), std::string::npos);
    // The brackets match the level field of a line, not the word "Error" inside a message.
    EXPECT_EQ(Count(text, "] [Error] ["), 0) << text;
    EXPECT_EQ(Count(text, "] [Critical] ["), 0) << text;
    // An empty log would also pass the zero counts above; this line proves that the run was
    // recorded.
    EXPECT_NE(text.find("Entered state: quendle::menu::MainMenuState"), std::string::npos);
}

}  // namespace
}  // namespace quendle::main::testing
