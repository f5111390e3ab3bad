#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "core_game/preview/PreviewMode.h"
#include "engine/app/App.h"
#include "engine/app/AppCommandLine.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetsDirectory.h"
#include "engine/async/Forget.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptError.h"
#include "engine/script/ScriptRunner.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/gallery/ComponentGallery.h"

namespace {

using namespace quendle::engine;

// Loads and shows the gallery; a gallery that cannot be loaded ends the run.
async::Task<void> ShowGallery(assets::IAssetCatalog& catalog, app::App& application) {
    try {
        co_await ui::gallery::ComponentGallery::Load(catalog, application.GetScene(),
                                                     application.GetEventSystem());
    } catch (const async::OperationCanceledException&) {
        // The app ended before the gallery was loaded.
    } catch (const std::exception& e) {
        std::fprintf(stderr, "magic-squares: %s\n", e.what());
        application.RequestQuit(1);
    }
}

}  // namespace

// The game's entry point. The game itself is not assembled yet: every run shows the component
// gallery of the engine's UI (the layout asset "Gallery").
int main(int argc, char** argv) {
    CLI::App cli{"Magic Squares"};
    app::AppSettings settings;
    app::AddAppOptions(cli, settings);
    bool gallery = false;
    std::string screenshot;
    std::optional<std::uint64_t> frames;
    std::string dataDir;
    std::optional<std::filesystem::path> assetsDir;
    std::optional<std::filesystem::path> scriptFile;
    cli.add_flag("--gallery", gallery, "Show the component gallery");
    cli.add_option("--screenshot", screenshot, "Write the last frame as a PNG to FILE and exit");
    cli.add_option("--frames", frames, "Quit after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", dataDir, "Folder for the player's data (used by the game)");
    cli.add_option("--assets-dir", assetsDir,
                   "Folder of the game's assets (default: beside the program, else the source "
                   "tree's)");
    cli.add_option("--script", scriptFile,
                   "Run the commands of FILE on a fixed time step; exit 1 at the first failed "
                   "check");
    quendle::core_game::preview::PreviewOptions preview;
    quendle::core_game::preview::PreviewMode::AddOptions(cli, preview);
    CLI11_PARSE(cli, argc, argv);
    preview.assetsDirectory = assetsDir;

    if (!gallery && !preview.IsRequested()) {
        std::puts("Magic Squares: the game is not assembled yet; showing the component gallery.");
    }
    if (!screenshot.empty() && !frames) {
        frames = 1;
    }
    std::optional<script::Script> script;
    if (scriptFile) {
        try {
            script = script::Script::Load(*scriptFile);
        } catch (const script::ScriptError& e) {
            std::fprintf(stderr, "magic-squares: %s\n", e.what());
            return 2;
        }
        settings.fixedTimeStep = true;
    }
    try {
        assets::AssetCatalog catalog(assets::AssetsDirectory::Locate(assetsDir));
        app::App application(settings);
        tween::TweenManager tweens;
        const tween::TweenManager::CurrentScope tweensScope(tweens);
        application.AddFrameUpdater(tweens);
        const auto previewMode =
            quendle::core_game::preview::PreviewMode::StartIfRequested(application, preview);
        if (!previewMode) {
            async::Forget(ShowGallery(catalog, application), "magic-squares gallery");
        }
        const int code = script ? script::ScriptRunner(application, std::cout).Run(*script).exitCode
                                : application.Run(frames);
        application.RemoveFrameUpdater(tweens);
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
