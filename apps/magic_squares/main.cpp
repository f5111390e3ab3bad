#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/app/App.h"
#include "engine/app/AppCommandLine.h"
#include "engine/ui/gallery/ComponentGallery.h"

// The game's entry point. The game itself is not assembled yet: every run shows the component
// gallery of the engine's UI.
int main(int argc, char** argv) {
    using namespace quendle::engine;
    CLI::App cli{"Magic Squares"};
    app::AppSettings settings;
    app::AddAppOptions(cli, settings);
    bool gallery = false;
    std::string screenshot;
    std::optional<std::uint64_t> frames;
    std::string dataDir;
    cli.add_flag("--gallery", gallery, "Show the component gallery");
    cli.add_option("--screenshot", screenshot, "Write the last frame as a PNG to FILE and exit");
    cli.add_option("--frames", frames, "Quit after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", dataDir, "Folder for the player's data (used by the game)");
    CLI11_PARSE(cli, argc, argv);

    if (!gallery) {
        std::puts("Magic Squares: the game is not assembled yet; showing the component gallery.");
    }
    if (!screenshot.empty() && !frames) {
        frames = 1;
    }
    try {
        app::App application(settings);
        ui::gallery::ComponentGallery::Build(application.GetScene(), application.GetEventSystem());
        const int code = application.Run(frames);
        if (!screenshot.empty()) {
            if (const auto error = application.SaveScreenshot(screenshot)) {
                std::fprintf(stderr, "%s\n", error->c_str());
                return 1;
            }
        }
        return code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "magic-squares: %s\n", e.what());
        return 1;
    }
}
