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
#include "main/app/GameApplication.h"

// The game executable: the game (main::app::GameApplication); with --gallery the engine's
// component gallery (the layout asset "Gallery"); with --preview SCREEN one level screen alone
// (core_game::preview::PreviewMode). Each runs in a window, headless, or under a script.
namespace {

using namespace quendle;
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

int RunApp(app::App& application, const std::optional<script::Script>& script,
           std::optional<std::uint64_t> frames, const std::string& screenshot) {
    const int code = script ? script::ScriptRunner(application, std::cout).Run(*script).exitCode
                            : application.Run(frames);
    if (!screenshot.empty()) {
        if (const auto error = application.SaveScreenshot(screenshot)) {
            std::fprintf(stderr, "%s\n", error->c_str());
            return 1;
        }
    }
    return code;
}

// The gallery or the preview of a level screen: development views without the game's services.
int RunDevelopmentView(const app::AppSettings& settings,
                       const std::optional<std::filesystem::path>& assetsDir,
                       const core_game::preview::PreviewOptions& preview,
                       const std::optional<script::Script>& script,
                       std::optional<std::uint64_t> frames, const std::string& screenshot) {
    assets::AssetCatalog catalog(assets::AssetsDirectory::Locate(assetsDir));
    app::App application(settings);
    tween::TweenManager tweens;
    const tween::TweenManager::CurrentScope tweensScope(tweens);
    application.AddFrameUpdater(tweens);
    const auto previewMode =
        core_game::preview::PreviewMode::StartIfRequested(application, preview);
    if (!previewMode) {
        async::Forget(ShowGallery(catalog, application), "magic-squares gallery");
    }
    const int code = RunApp(application, script, frames, screenshot);
    application.RemoveFrameUpdater(tweens);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Magic Squares"};
    cli.set_version_flag("--version", std::string("magic-squares ") + QUENDLE_PROJECT_VERSION,
                         "Print the version and exit");
    main::app::GameOptions options;
    app::AddAppOptions(cli, options.app);
    bool gallery = false;
    std::string screenshot;
    std::optional<std::uint64_t> frames;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetsDir;
    std::optional<std::filesystem::path> scriptFile;
    cli.add_flag("--gallery", gallery, "Show the component gallery");
    cli.add_option("--screenshot", screenshot, "Write the last frame as a PNG to FILE and exit");
    cli.add_option("--frames", frames, "Quit after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", dataDir,
                   "Folder for the player's data (default: the platform's data folder)");
    cli.add_option("--assets-dir", assetsDir,
                   "Folder of the game's assets (default: beside the program, else the source "
                   "tree's)");
    cli.add_option("--script", scriptFile,
                   "Run the commands of FILE on a fixed time step; exit 1 at the first failed "
                   "check");
    bool realTime = false;
    cli.add_flag("--real-time", realTime,
                 "With --script: frames follow the wall clock (fades and waits take their real "
                 "time) instead of the fixed time step");
    core_game::preview::PreviewOptions preview;
    core_game::preview::PreviewMode::AddOptions(cli, preview);
    CLI11_PARSE(cli, argc, argv);
    preview.assetsDirectory = assetsDir;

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
        options.app.fixedTimeStep = !realTime;
    }
    try {
        if (gallery || preview.IsRequested()) {
            return RunDevelopmentView(options.app, assetsDir, preview, script, frames, screenshot);
        }
        options.dataFolder = dataDir;
        options.assetsFolder = assetsDir;
        main::app::GameApplication game(std::move(options));
        return RunApp(game.App(), script, frames, screenshot);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "magic-squares: %s\n", e.what());
        return 1;
    }
}
