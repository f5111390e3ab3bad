// A game run in this process by a script, that then lists the shared libraries the process has
// mapped. The test (MappedLibrariesTests.cpp) starts it as a child: the test programs themselves
// link the loopback servers' TLS libraries, the game does not.
//
//   game-libraries-probe DATA ASSETS SCRIPT [sound-off]
//
// Prints the script's output, then one "mapped: PATH" line per shared library, and exits with
// the script's exit code.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "core_game/sound/SoundSettings.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "main/app/GameApplication.h"
#include "support/InProcessGame.h"

int main(int argc, char** argv) {
    using namespace quendle;
    if (argc < 4) {
        std::cerr << "usage: game-libraries-probe DATA ASSETS SCRIPT [sound-off]\n";
        return 2;
    }
    const std::filesystem::path data = argv[1];
    if (argc > 4 && std::string(argv[4]) == "sound-off") {
        std::filesystem::create_directories(data);
        engine::prefs::PreferenceStore store(data /
                                             main::app::GameApplication::PreferencesFileName);
        (void)store.SetInt(core_game::sound::SoundSettings::SoundEnabledKey, 0);
        (void)store.Save();
    }
    int code = 0;
    {
        main::app::GameApplication game(tests::InProcessGameOptions(data, argv[2]));
        code = engine::script::ScriptRunner(game.App(), std::cout)
                   .Run(engine::script::Script::Load(argv[3]))
                   .exitCode;
    }
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> libraries;
    for (std::string line; std::getline(maps, line);) {
        const auto path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos) {
            libraries.insert(line.substr(path));
        }
    }
    for (const std::string& library : libraries) {
        std::cout << "mapped: " << library << "\n";
    }
    return code;
}
