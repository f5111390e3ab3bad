#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/Files.h"

namespace quendle::main::testing {

inline std::filesystem::path SourceAssets() {
    return std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets";
}

/// The shipped level catalogue.
inline std::vector<std::string> ShippedLevels() {
    const auto json = nlohmann::json::parse(tests::ReadFile(SourceAssets() / "Levels.json"));
    return json.at("levels").get<std::vector<std::string>>();
}

/// A copy of the shipped assets folder whose catalogue holds only `levels`.
inline void MakeAssetsWithLevels(const std::filesystem::path& folder,
                                 const std::vector<std::string>& levels) {
    std::filesystem::copy(SourceAssets(), folder, std::filesystem::copy_options::recursive);
    tests::WriteFile(folder / "Levels.json", nlohmann::json{{"levels", levels}}.dump(2));
}

const std::string Screen = "MainCanvas/Container/CoreGameScreen";
const std::string Win = "MainCanvas/Container/WinScreen";
const std::string Cover = "MainCanvas/Loading/LoadingCanvas/Content";

const std::string ConsentButton = "ConsentForm/Card/Consent";

/// Script lines that wait for the consent form of a first start and give consent (the form is
/// not shown again once answered). The wait is game time, which holds still while the SDK
/// stand-ins' threads or the backend are busy, so the default limit fits any machine.
inline std::string AnswerConsent() {
    return "wait-until-active " + ConsentButton + "\ntap " + ConsentButton + "\n";
}

/// Script lines that type the solution of `level` on the level screen's keys, cell by cell with
/// OK after each.
inline std::string TypeSolution(const std::string& level) {
    std::ostringstream script;
    std::stringstream tokens(level);
    for (std::string token; std::getline(tokens, token, ',');) {
        if (!token.empty() && token.front() == '!') {
            for (char digit : token.substr(1)) {
                script << "tap " << Screen << "/Keyboard/Key" << digit << "\n";
            }
            script << "tap " << Screen << "/Keyboard/KeyOK\n";
        }
    }
    return script.str();
}

/// Script lines that wait for the level screen of `levelNumber` (0-based) to take taps, close
/// its tutorial when `tutorial`, type the solution of `level` cell by cell with OK after each,
/// and wait for the win screen's "NEXT LEVEL n".
inline std::string PlayLevel(const std::string& level, int levelNumber, int nextLevelNumber,
                             bool tutorial) {
    std::ostringstream script;
    script << "wait-until-text " << Screen << "/Title \"LEVEL " << levelNumber + 1 << "\"\n";
    script << "wait-until-inactive " << Cover << "\n";
    if (tutorial) {
        script << "wait-until-active " << Screen << "/TutorialPopup/Card/GotIt\n";
        script << "tap " << Screen << "/TutorialPopup/Card/GotIt\n";
    }
    script << TypeSolution(level);
    script << "wait-until-text " << Win << "/NextLevel/Caption \"NEXT LEVEL " << nextLevelNumber + 1
           << "\"\n";
    return script.str();
}

/// Then the win screen's button, and the next level screen.
inline std::string NextLevel(int nextLevelNumber) {
    std::ostringstream script;
    script << "wait-until-inactive " << Cover << "\n";
    script << "tap " << Win << "/NextLevel\n";
    script << "wait-until-text " << Screen << "/Title \"LEVEL " << nextLevelNumber + 1 << "\"\n";
    return script.str();
}

/// The outcome of one run of the game binary.
struct RunResult {
    int exitCode = -1;
    std::string output;
};

/// Runs the game program `program` headless (by default at a fifth of the design size: the
/// drawing is not what is tested) with `script` over the data folder `data` (and the assets
/// folder `assets`, when given), with the variables `environment` ("NAME=value ...") set for it.
inline RunResult RunGameProgram(const std::filesystem::path& program,
                                const std::filesystem::path& data, const std::string& script,
                                const std::filesystem::path& assets = {},
                                const std::string& window = "216x384",
                                const std::string& environment = "") {
    const auto scriptFile = data.parent_path() / (data.filename().string() + "-run.script");
    tests::WriteFile(scriptFile, script + "quit\n");
    const auto outputFile = data.parent_path() / (data.filename().string() + "-run.out");
    std::string command = environment + " '" + program.string() + "' --headless --window " +
                          window + " --data-dir '" + data.string() + "' --script '" +
                          scriptFile.string() + "'";
    if (!assets.empty()) {
        command += " --assets-dir '" + assets.string() + "'";
    }
    command += " > '" + outputFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = tests::ReadFile(outputFile);
    std::filesystem::remove(scriptFile);
    std::filesystem::remove(outputFile);
    return result;
}

/// RunGameProgram with the game built in this build tree.
inline RunResult RunGame(const std::filesystem::path& data, const std::string& script,
                         const std::filesystem::path& assets = {},
                         const std::string& window = "216x384",
                         const std::string& environment = "") {
    return RunGameProgram(
        std::filesystem::path(QUENDLE_BINARY_DIR) / "apps" / "magic_squares" / "magic-squares",
        data, script, assets, window, environment);
}

/// The attribution simulator's record of events: one JSON object per line.
inline std::vector<nlohmann::json> AttributionEvents(const std::filesystem::path& data) {
    std::vector<nlohmann::json> events;
    std::stringstream lines(tests::ReadFile(data / "sdk" / "attribution" / "events.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            events.push_back(nlohmann::json::parse(line));
        }
    }
    return events;
}

/// The lines of one of the simulators' JSON-lines records (`sdk/<name>/<file>`).
inline std::vector<nlohmann::json> SdkRecord(const std::filesystem::path& data,
                                             const std::string& name, const std::string& file) {
    std::vector<nlohmann::json> lines;
    std::stringstream text(tests::ReadFile(data / "sdk" / name / file));
    for (std::string line; std::getline(text, line);) {
        if (!line.empty()) {
            lines.push_back(nlohmann::json::parse(line));
        }
    }
    return lines;
}

inline int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

}  // namespace quendle::main::testing
