// The player's installation: `cmake --install` of this build tree under /usr into a temporary
// DESTDIR, its layout and metadata, and the installed game playing a level from its own
// assets (../share/magic-squares from the program), without --assets-dir or the source tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace quendle::main::testing {
namespace {

namespace fs = std::filesystem;
using tests::ReadFile;
using tests::TempFolder;
using tests::WriteFile;

const std::string Id = QUENDLE_PACKAGE_IDENTIFIER;

/// Installs this build tree as `cmake --install BUILD --prefix /usr` with DESTDIR set to
/// `root`; the exit code, the output in `output`.
int Install(const fs::path& root, std::string& output) {
    const auto log = root.parent_path() / "install.out";
    const std::string command = "DESTDIR='" + root.string() + "' '" + QUENDLE_CMAKE_COMMAND +
                                "' --install '" + QUENDLE_BINARY_DIR + "' --prefix /usr > '" +
                                log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    output = ReadFile(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The keys of a desktop entry's [Desktop Entry] group.
std::map<std::string, std::string> DesktopEntry(const std::string& text) {
    std::map<std::string, std::string> keys;
    std::stringstream lines(text);
    bool inGroup = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.front() == '[') {
            inGroup = line == "[Desktop Entry]";
        } else if (const auto equals = line.find('='); inGroup && equals != std::string::npos) {
            keys[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return keys;
}

/// The file names (not folders) right inside `folder`.
std::set<std::string> FileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_directory()) {
            names.insert(entry.path().filename().string());
        }
    }
    return names;
}

class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string output;
        ASSERT_EQ(Install(root, output), 0) << output;
    }

    TempFolder folder;
    const fs::path root = folder.Path() / "root";
    const fs::path usr = root / "usr";
    const fs::path share = usr / "share";
};

TEST_F(InstalledGame, PutsTheGameAndItsDesktopFilesInTheStandardPlacesAndNoDeveloperTool) {
    // The game is the only program: the level tool and the development backend stay out.
    EXPECT_EQ(FileNames(usr / "bin"), std::set<std::string>{"magic-squares"});
    const auto perms = fs::status(usr / "bin" / "magic-squares").permissions();
    EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none);

    // The assets, as in the source tree.
    for (const char* asset : {"Levels.json", "Strings.English.json", "layouts", "configs"}) {
        EXPECT_TRUE(fs::exists(share / "magic-squares" / asset)) << asset;
    }
    EXPECT_EQ(ReadFile(share / "magic-squares" / "Levels.json"),
              ReadFile(SourceAssets() / "Levels.json"));

    // The desktop entry starts the installed program and names an installed icon.
    const auto desktop = share / "applications" / (Id + ".desktop");
    ASSERT_TRUE(fs::exists(desktop));
    const auto entry = DesktopEntry(ReadFile(desktop));
    ASSERT_TRUE(entry.contains("Exec"));
    EXPECT_TRUE(fs::exists(usr / "bin" / entry.at("Exec"))) << entry.at("Exec");
    ASSERT_TRUE(entry.contains("Icon"));
    const auto icons = share / "icons" / "hicolor";
    EXPECT_TRUE(fs::exists(icons / "scalable" / "apps" / (entry.at("Icon") + ".svg")));
    for (const char* size : {"48x48", "64x64", "128x128", "256x256", "512x512"}) {
        EXPECT_TRUE(fs::exists(icons / size / "apps" / (entry.at("Icon") + ".png"))) << size;
    }

    // The AppStream metadata is named by its id and launches that desktop entry; its release is
    // the version the program prints.
    const std::string metainfo = ReadFile(share / "metainfo" / (Id + ".metainfo.xml"));
    ASSERT_FALSE(metainfo.empty());
    EXPECT_NE(metainfo.find("<id>" + Id + "</id>"), std::string::npos);
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">" + Id + ".desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(metainfo.find("<release version=\"" QUENDLE_PROJECT_VERSION "\""), std::string::npos)
        << metainfo;
    const auto versionFile = folder.Path() / "version.out";
    ASSERT_EQ(std::system(("'" + (usr / "bin" / "magic-squares").string() + "' --version > '" +
                           versionFile.string() + "'")
                              .c_str()),
              0);
    EXPECT_EQ(ReadFile(versionFile), "magic-squares " QUENDLE_PROJECT_VERSION "\n");

    EXPECT_TRUE(fs::exists(share / "man" / "man6" / "magic-squares.6.gz"));
    EXPECT_TRUE(fs::exists(share / "doc" / "magic-squares" / "copyright"));
    EXPECT_TRUE(fs::exists(share / "doc" / "magic-squares" / "changelog.gz"));
}

// The installed catalogue is changed so that its first level is one the source tree's first
// level is not: the level is won only if the installed program reads its own assets.
TEST_F(InstalledGame, PlaysALevelFromItsOwnAssetsWithoutTheSourceTree) {
    const auto levels = ShippedLevels();
    ASSERT_GE(levels.size(), 3U);
    ASSERT_NE(levels[2], levels[0]);
    WriteFile(share / "magic-squares" / "Levels.json",
              nlohmann::json{{"levels", {levels[2], levels[0]}}}.dump(2));

    const auto data = folder.Path() / "data";
    const RunResult run = RunGameProgram(usr / "bin" / "magic-squares", data,
                                         AnswerConsent() + PlayLevel(levels[2], 0, 1, true), {},
                                         "216x384", "env -u QUENDLE_SOURCE_DIR");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("script passed"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace quendle::main::testing
