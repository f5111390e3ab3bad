#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core_game/preview/PreviewOptions.h"
#include "core_game/screen/CoreGameScreen.h"
#include "core_game/screen/LegalLinks.h"
#include "core_game/screen/WinGameScreen.h"
#include "core_game/sound/ISoundPlayer.h"
#include "engine/app/App.h"
#include "engine/async/CancellationSource.h"
#include "engine/async/Task.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenManager.h"

namespace quendle::core_game::preview {

/// A development view of one level screen on a real level, without the rest of the
/// application: `--preview CoreGameScreen --level "2,7,6,9,!5,1,4,3,8"` or `--preview WinScreen`.
///
/// It reads the screen layouts, the level catalogue and the legal links from the assets folder
/// at once (so the screen is there from the first frame), puts the screen on a canvas of its
/// own and plays the level flow around it: the info button opens the tutorial, the settings
/// button the settings popup, a won level the win screen of the next level after 0.5 s, and
/// its button the next level. Every event the game state would answer is printed on stdout
/// as "preview: <event>", for scripts. The desktop keyboard goes to the game screen.
///
/// Uses the current tween manager, or, when there is none, owns one registered as the app's
/// frame updater while the preview lives; owns the sound player. Throws std::invalid_argument
/// for an unknown screen, a level number outside the catalogue or missing assets.
class PreviewMode {
public:
    static constexpr const char* GameScreenKey = "CoreGameScreen";
    static constexpr const char* WinScreenKey = "WinScreen";
    static constexpr const char* LevelsKey = "Levels";

    /// Adds --preview SCREEN, --level TEXT, --level-number N, --tutorial and --mute to `cli`;
    /// they write into `options`, which must outlive the parse.
    static void AddOptions(CLI::App& cli, PreviewOptions& options);

    PreviewMode(engine::app::App& app, PreviewOptions options);
    /// The preview when `options` ask for one, else null.
    static std::unique_ptr<PreviewMode> StartIfRequested(engine::app::App& app,
                                                         const PreviewOptions& options);
    ~PreviewMode();
    PreviewMode(const PreviewMode&) = delete;
    PreviewMode& operator=(const PreviewMode&) = delete;

    screen::CoreGameScreen* GameScreen() const { return _gameScreen.Get(); }
    screen::WinGameScreen* WinScreen() const { return _winScreen.Get(); }
    /// The events printed so far, oldest first.
    const std::vector<std::string>& Events() const { return _events; }

private:
    std::shared_ptr<const engine::layout::ScreenLayout> LoadLayout(const std::string& key) const;
    std::string LevelString(int levelNumber) const;
    void ShowGameScreen(const std::string& level, int levelNumber);
    void ShowWinScreen(int nextLevelNumber, const std::string& level);
    void ClearScreen();
    void Report(const std::string& event);
    engine::async::Task<void> WinAfterDelay(std::string level, int levelNumber,
                                            engine::async::CancellationToken token);

    engine::app::App& _app;
    PreviewOptions _options;
    std::filesystem::path _assets;
    std::unique_ptr<engine::tween::TweenManager> _ownTweens;
    std::shared_ptr<sound::ISoundPlayer> _sound;
    screen::LegalLinks _links;
    std::vector<std::string> _levels;
    engine::scene::Node* _canvas = nullptr;
    engine::scene::Ref<engine::scene::Node> _screenNode;
    engine::scene::Ref<screen::CoreGameScreen> _gameScreen;
    engine::scene::Ref<screen::WinGameScreen> _winScreen;
    std::vector<engine::events::ScopedSubscription> _subscriptions;
    std::vector<std::string> _events;
    engine::async::CancellationSource _lifetime;
};

}  // namespace quendle::core_game::preview
