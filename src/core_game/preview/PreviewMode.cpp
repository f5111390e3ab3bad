/*
 * Runs the game or win screen on its own, with real assets but without the rest of the game's
 * flow. The constructor loads the catalogue and links, sets up tweens, sound and a canvas, then
 * shows the requested screen. From there the screens drive each other: a win leads after a delay
 * to the win screen, and its next button leads back to a game screen. Each switch goes through
 * ClearScreen, so one screen node and its subscriptions exist at a time. Screen events are
 * recorded and printed by Report.
 */
#include "core_game/preview/PreviewMode.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "core_game/levels/LevelCatalogue.h"
#include "core_game/screen/GameViewComponents.h"
#include "core_game/sound/ISoundSettings.h"
#include "core_game/sound/MixerSoundPlayer.h"
#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetIndex.h"
#include "engine/assets/AssetsDirectory.h"
#include "engine/async/Delay.h"
#include "engine/async/Forget.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/FolderLayoutReader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "logger/managers/LogManager.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::core_game::preview {
namespace {

/// The sound switch of the preview: on unless --mute, not stored.
class PreviewSoundSettings final : public sound::ISoundSettings {
public:
    explicit PreviewSoundSettings(bool on) : _on(on) {}
    bool IsSoundOn() const override { return _on; }
    void SetSoundOn(bool on) override { _on = on; }

private:
    bool _on;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::invalid_argument("cannot read " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr double DelayBeforeWinScreen = 0.5;

}  // namespace

void PreviewMode::AddOptions(CLI::App& cli, PreviewOptions& options) {
    cli.add_option("--preview", options.screen,
                   "Show one screen on a real level: CoreGameScreen or WinScreen")
        ->check(CLI::IsMember({GameScreenKey, WinScreenKey}));
    cli.add_option("--level", options.level,
                   "Preview: the level string (default: from the catalogue)");
    cli.add_option("--level-number", options.levelNumber, "Preview: the 0-based level number")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--tutorial", options.tutorial, "Preview: open the tutorial at once");
    cli.add_flag("--mute", options.mute, "Preview: no sounds");
}

PreviewMode::PreviewMode(engine::app::App& app, PreviewOptions options)
    : _app(app), _options(std::move(options)) {
    // The screen components are registered before any layout is instantiated, since LoadLayout's
    // result is searched for them by type.
    screen::RegisterGameViewComponents(engine::layout::ComponentRegistry::Global());
    _assets = engine::assets::AssetsDirectory::Locate(_options.assetsDirectory);
    const auto index = engine::assets::AssetIndex::Scan(_assets);

    const auto* levelsEntry = index.Find(LevelsKey);
    if (levelsEntry == nullptr) {
        throw std::invalid_argument("the assets folder has no level catalogue \"Levels\"");
    }
    auto catalogue = levels::LevelCatalogue::Parse(ReadFile(levelsEntry->path));
    if (!catalogue) {
        throw std::invalid_argument("the level catalogue cannot be read: " +
                                    catalogue.Error().Reason);
    }
    _levels = catalogue.Value().Levels;
    // The links are optional: without the asset _links keeps its default, but an asset that cannot
    // be read as links stops the preview.
    if (const auto* linksEntry = index.Find(screen::LegalLinks::AssetKey)) {
        auto links = utils::field_json::Read<screen::LegalLinks>(ReadFile(linksEntry->path));
        if (!links) {
            throw std::invalid_argument("configs/LegalLinks.json: " + links.Error());
        }
        _links = std::move(links).Value();
    }

    // A tween manager that is already current is used as it is. Only one made here is added to the
    // app's frame updates, and the destructor removes only that one.
    if (engine::tween::TweenManager::TryCurrent() == nullptr) {
        _ownTweens = std::make_unique<engine::tween::TweenManager>();
        _ownTweens->MakeCurrent();
        _app.AddFrameUpdater(*_ownTweens);
    }
    _sound = std::make_shared<sound::MixerSoundPlayer>(
        std::make_shared<PreviewSoundSettings>(!_options.mute),
        logger::managers::LogManager::GetLogger("MixerSoundPlayer"));

    _canvas = &_app.GetScene().CreateRoot("PreviewCanvas");
    _canvas->AddComponent<engine::ui::Canvas>();
    _canvas->AddComponent<engine::ui::GraphicRaycaster>();

    // An explicit level string wins over the catalogue, so the level number is then not checked
    // against the catalogue's range and serves only as the number shown and counted on from.
    const std::string level =
        _options.level.empty() ? LevelString(_options.levelNumber) : _options.level;
    if (_options.screen == WinScreenKey) {
        // The win screen takes the number of the level that follows, so level number 4 opens it
        // with 5.
        ShowWinScreen(_options.levelNumber + 1, level);
    } else if (_options.screen == GameScreenKey) {
        ShowGameScreen(level, _options.levelNumber);
        if (_options.tutorial && _gameScreen) {
            _gameScreen->ShowTutorial();
        }
    } else {
        // The command line already limits the names, but options can also be filled in by code.
        throw std::invalid_argument("unknown preview screen \"" + _options.screen + "\"");
    }
}

PreviewMode::~PreviewMode() {
    // WinAfterDelay holds this token and uses this object after its wait, so it is cancelled
    // before anything else is taken down.
    _lifetime.Cancel();
    _subscriptions.clear();
    if (_ownTweens) {
        // The app holds on to the updater by reference, so it has to be removed before _ownTweens
        // is destroyed with the members.
        _app.RemoveFrameUpdater(*_ownTweens);
    }
}

std::unique_ptr<PreviewMode> PreviewMode::StartIfRequested(engine::app::App& app,
                                                           const PreviewOptions& options) {
    if (!options.IsRequested()) {
        return nullptr;
    }
    return std::make_unique<PreviewMode>(app, options);
}

std::shared_ptr<const engine::layout::ScreenLayout> PreviewMode::LoadLayout(
    const std::string& key) const {
    // The folder is scanned afresh on each call rather than reusing the constructor's index, so a
    // layout file added since then is found when the next screen opens.
    const auto files = std::make_shared<const engine::assets::AssetFiles>(
        engine::assets::AssetIndex::Scan(_assets));
    if (!files->Has(key, engine::assets::AssetKind::Layout)) {
        throw std::invalid_argument("the assets folder has no screen layout \"" + key + "\"");
    }
    return engine::layout::FolderLayoutReader::Read(files, key);
}

std::string PreviewMode::LevelString(int levelNumber) const {
    // The negative test comes first because the cast would turn -1 into a huge unsigned number.
    // With 160 levels the valid numbers are 0 to 159.
    if (levelNumber < 0 || static_cast<std::size_t>(levelNumber) >= _levels.size()) {
        throw std::invalid_argument("level number " + std::to_string(levelNumber) +
                                    " is outside the catalogue of " +
                                    std::to_string(_levels.size()) + " levels");
    }
    return _levels[static_cast<std::size_t>(levelNumber)];
}

void PreviewMode::ClearScreen() {
    // Handlers are detached while the screen still exists, so nothing it raises during its
    // destruction reaches this object.
    _subscriptions.clear();
    if (_screenNode) {
        _app.GetScene().Destroy(*_screenNode);
    }
    _screenNode.Reset();
    _gameScreen.Reset();
    _winScreen.Reset();
}

void PreviewMode::ShowGameScreen(const std::string& level, int levelNumber) {
    ClearScreen();
    const auto layout = LoadLayout(GameScreenKey);
    engine::scene::Node& node = layout->Instantiate(*_canvas);
    _screenNode = &node;
    auto* screen = node.GetComponent<screen::CoreGameScreen>();
    if (screen == nullptr) {
        throw std::invalid_argument(
            "the \"CoreGameScreen\" layout has no CoreGameScreen component");
    }
    _gameScreen = screen;
    screen->SetScreenLayout(layout);
    screen->SetSoundPlayer(_sound);
    if (screen->settingsPopup) {
        // A tapped link is only reported, not opened; returning true tells the popup that it was
        // handled.
        screen->settingsPopup->SetLinks(_links, [this](std::string_view url) {
            Report("OpenUrl " + std::string(url));
            return true;
        });
    }
    _subscriptions.push_back(screen->InfoButtonClick.SubscribeScoped([this] {
        Report("InfoButtonClick");
        // Reads _gameScreen rather than capturing the local pointer, so the handler follows the
        // reference that ClearScreen resets.
        _gameScreen->ShowTutorial();
    }));
    _subscriptions.push_back(
        screen->TryShowTutorialEvent.SubscribeScoped([this] { Report("TryShowTutorialEvent"); }));
    _subscriptions.push_back(screen->OnShowSettings.SubscribeScoped([this] {
        Report("OnShowSettings");
        _gameScreen->ShowSettings(false);
    }));
    _subscriptions.push_back(
        screen->OnRequestDeleteData.SubscribeScoped([this] { Report("OnRequestDeleteData"); }));
    // The level is captured by value because the caller's string may be gone by the time the
    // player wins.
    _subscriptions.push_back(screen->WinLevel.SubscribeScoped([this, level, levelNumber] {
        Report("WinLevel " + std::to_string(levelNumber));
        engine::async::Forget(WinAfterDelay(level, levelNumber, _lifetime.Token()), "PreviewMode");
    }));
    // Runs after the handlers are attached, so an event raised during Init would be reported too.
    screen->Init(level, levelNumber);
    _app.GetEventSystem().SetFocus(screen);
}

// Takes the level by value so that the coroutine owns its copy across the wait; a reference could
// outlive the handler that started it.
engine::async::Task<void> PreviewMode::WinAfterDelay(std::string level, int levelNumber,
                                                     engine::async::CancellationToken token) {
    co_await engine::async::Delay(DelayBeforeWinScreen, token);
    ShowWinScreen(levelNumber + 1, level);
}

void PreviewMode::ShowWinScreen(int nextLevelNumber, const std::string& level) {
    ClearScreen();
    const auto layout = LoadLayout(WinScreenKey);
    engine::scene::Node& node = layout->Instantiate(*_canvas);
    _screenNode = &node;
    auto* screen = node.GetComponent<screen::WinGameScreen>();
    if (screen == nullptr) {
        throw std::invalid_argument("the \"WinScreen\" layout has no WinGameScreen component");
    }
    _winScreen = screen;
    screen->SetScreenLayout(layout);
    screen->SetSoundPlayer(_sound);
    screen->Init(nextLevelNumber, level);
    _subscriptions.push_back(screen->NextLevelButtonClick.SubscribeScoped([this, nextLevelNumber] {
        Report("NextLevelButtonClick " + std::to_string(nextLevelNumber));
        // Wraps past the last level: with 160 levels, 160 % 160 gives level 0. An empty catalogue,
        // possible when the level text was given directly, avoids a division by zero here, and
        // LevelString then throws.
        const int next = _levels.empty() ? 0 : nextLevelNumber % static_cast<int>(_levels.size());
        ShowGameScreen(LevelString(next), next);
    }));
    Report("WinScreen " + std::to_string(nextLevelNumber));
}

void PreviewMode::Report(const std::string& event) {
    _events.push_back(event);
    std::printf("preview: %s\n", event.c_str());
    // Flushed at once so that a program reading the output through a pipe sees each event as it
    // happens.
    std::fflush(stdout);
}

}  // namespace quendle::core_game::preview
