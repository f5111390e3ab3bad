/*
 * Turns the command line into one run: a listing of the composition, a development view, or the
 * full game. Options are parsed and the script is loaded before any application is made, so bad
 * input ends the program early. The listing is chosen ahead of the views, and the game is what
 * remains. Views and game both end in RunApp, which drives the application by script or frame
 * count and then saves the screenshot. A script that cannot be loaded gives 2, an exception or a
 * failed screenshot 1, and otherwise the run's own code is returned.
 */
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "core_game/preview/PreviewMode.h"
#include "engine/app/App.h"
#include "engine/app/AppCommandLine.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetsDirectory.h"
#include "engine/async/Forget.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/container/RegistrationTable.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptError.h"
#include "engine/script/ScriptRunner.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/gallery/ComponentGallery.h"
#include "main/app/GameApplication.h"
#include "utils/scene_context/SceneContextComponent.h"

// The game executable: the game (main::app::GameApplication); with --gallery the engine's
// component gallery (the layout asset "Gallery"); with --preview SCREEN one level screen alone
// (core_game::preview::PreviewMode). Each runs in a window, headless, or under a script. With
// --composition it lists where every service of the game comes from, and runs nothing.
namespace {

using namespace quendle;
using namespace quendle::engine;

// Loads and shows the gallery; a gallery that cannot be loaded ends the run.
async::Task<void> ShowGallery(assets::IAssetCatalog& catalog, app::App& application) {
    // The coroutine is started through Forget, so nobody awaits its result: errors have to be
    // handled in here. It keeps references to catalog and application across the await, and both
    // must outlive it.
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
    // A script takes precedence: frames is not looked at when there is one.
    const int code = script ? script::ScriptRunner(application, std::cout).Run(*script).exitCode
                            : application.Run(frames);
    // The picture is taken after the run, even when the run ended with a non-zero code. If saving
    // fails, 1 replaces that code.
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
    // Locals are destroyed in reverse order, so this scope ends before the tweens it refers to,
    // and the tweens go before the application.
    const tween::TweenManager::CurrentScope tweensScope(tweens);
    application.AddFrameUpdater(tweens);
    const auto previewMode =
        core_game::preview::PreviewMode::StartIfRequested(application, preview);
    // The preview wins when both views are asked for; the gallery is shown when no preview was
    // started. previewMode stays alive until the run is over.
    if (!previewMode) {
        async::Forget(ShowGallery(catalog, application), "magic-squares gallery");
    }
    const int code = RunApp(application, script, frames, screenshot);
    // The application outlives tweens, so it must let go of the updater before tweens is
    // destroyed.
    application.RemoveFrameUpdater(tweens);
    return code;
}

// A fresh folder under the system's temporary folder, removed at the end.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "magic-squares-XXXXXX").string();
        // mkdtemp creates the folder and replaces the six X characters in the buffer itself, hence
        // the writable string; afterwards pattern is the real path. If it fails, the constructor
        // throws and the destructor does not run, so nothing is removed.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(),
                                    "cannot make a temporary data folder");
        }
        _path = pattern;
    }
    ~TemporaryFolder() {
        // The overload with an error code reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Composes both contexts as a start with these options would, over a temporary data folder (the
// player's is not touched), and prints every registration with where it comes from.
int PrintComposition(main::app::GameOptions options) {
    const TemporaryFolder data;
    options.dataFolder = data.Path();
    options.compositionOnly = true;
    container::RegistrationTable table;
    {
        // The block destroys the game before the table is written and, since data is declared
        // first, before the temporary folder is removed.
        main::app::GameApplication game(std::move(options));
        table.Add(game.Project().Container());
        table.Add(game.FirstSceneContext().Container());
    }
    table.Write(std::cout);
    return 0;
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
                   "Folder of the game's assets (default: assets/ beside the program, else "
                   "../share/magic-squares from its folder, else the source tree's)");
    cli.add_option("--script", scriptFile,
                   "Run the commands of FILE on a fixed time step; exit 1 at the first failed "
                   "check");
    bool realTime = false;
    cli.add_flag("--real-time", realTime,
                 "With --script: frames follow the wall clock (fades and waits take their real "
                 "time) instead of the fixed time step");
    bool composition = false;
    cli.add_flag("--composition", composition,
                 "Print where every service comes from (contracts, implementation, lifetime, "
                 "context, installer) and exit, without running the game");
    core_game::preview::PreviewOptions preview;
    core_game::preview::PreviewMode::AddOptions(cli, preview);
    CLI11_PARSE(cli, argc, argv);
    // Copied after the parse because assetsDir has no value until then.
    preview.assetsDirectory = assetsDir;

    // A screenshot alone needs one frame to show; with --frames 30 the limit of 30 stays.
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
        // Replaces whatever the application options held: --script alone gives true, --script with
        // --real-time gives false. Without a script this line is not reached, and --real-time has
        // no effect.
        options.app.fixedTimeStep = !realTime;
    }
    try {
        options.assetsFolder = assetsDir;
        if (composition) {
            return PrintComposition(std::move(options));
        }
        if (gallery || preview.IsRequested()) {
            return RunDevelopmentView(options.app, assetsDir, preview, script, frames, screenshot);
        }
        // Set for the game alone: the listing uses its temporary folder, and the development views
        // get no data folder.
        options.dataFolder = dataDir;
        main::app::GameApplication game(std::move(options));
        return RunApp(game.App(), script, frames, screenshot);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "magic-squares: %s\n", e.what());
        return 1;
    }
}
