#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/app/App.h"
#include "engine/app/AppPlatform.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/container/ProjectContext.h"
#include "engine/device/DesktopDeviceInfo.h"
#include "engine/http/HttpClient.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenManager.h"
#include "main/app/GameOptions.h"
#include "utils/time/IUtcClock.h"

namespace quendle::utils::scene_context {
class SceneContextComponent;
}  // namespace quendle::utils::scene_context

namespace quendle::main::app {

/// The game assembled: the device and its data folder, the log file, the app loop with the tween
/// engine and the HTTP client (polled every frame), the asset catalogue, the preference store,
/// the project-wide service context and the first scene (the screen layout "FirstScene": the
/// entry point, its scene context with the installers, the preloader and the main camera).
/// Constructing it builds all of that; the entry point runs the scene context in the first
/// frame, and the game goes from there.
///
/// With `GameOptions::compositionOnly` the constructor composes both contexts at once, as that
/// first frame would, without initializing them: every registration is made and no service is
/// created, so nothing of the game starts (no login, no SDK, no file written but the log in the
/// data folder). The app is headless then and `Run` refuses to run.
///
/// The backend's request layer (listed by the first scene's context) is configured from the
/// asset "AuthorizedRequestBuilderConfiguration" and the environment it names (the signing
/// secret, the port). When that cannot be applied (no secret set) the game plays offline: a
/// warning says why and every backend request fails at once without being sent.
///
/// Teardown (the destructor) shuts the HTTP client down first (exchanges in flight end as
/// cancelled while every service still stands), then ends the first scene, which disposes the
/// scene's services, then the project context, then the loop; the log manager closes its file
/// last, so the lines written while disposing are kept. One at a time; main thread only.
class GameApplication {
public:
    static constexpr std::string_view FirstSceneAssetKey = "FirstScene";
    static constexpr std::string_view PreferencesFileName = "preferences.dat";

    /// Throws std::runtime_error (or std::invalid_argument) when the window, the data folder, the
    /// assets or their settings cannot be set up: nothing can run then.
    explicit GameApplication(GameOptions options);
    ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    /// Runs the loop until quit (or `maxFrames`); returns the exit code. std::logic_error when
    /// only composed.
    int Run(std::optional<std::uint64_t> maxFrames = std::nullopt);

    [[nodiscard]] engine::app::App& App() { return *_app; }
    [[nodiscard]] engine::scene::Scene& Scene() { return _app->GetScene(); }
    [[nodiscard]] engine::device::DesktopDeviceInfo& Device() { return *_device; }
    [[nodiscard]] engine::container::ProjectContext& Project() { return *_project; }
    /// The first scene's root, while it lives.
    [[nodiscard]] engine::scene::Node* FirstScene() const { return _firstScene.Get(); }
    /// The scene context the first scene's entry point runs; std::logic_error when the first
    /// scene is gone or has none.
    [[nodiscard]] utils::scene_context::SceneContextComponent& FirstSceneContext() const;

    /// Registers the screen components the game's layouts use (the engine's are always there).
    /// Done by the constructor; public for tools and tests that read the layouts alone.
    static void RegisterLayoutComponents();

private:
    class HttpPump;

    /// Starts opening libcurl on a thread of its own when the start-up will log in.
    void OpenBackendLibraryAhead();
    void ComposeProject();
    void ApplyPlayersTheme();
    void LoadFirstScene();
    void Teardown() noexcept;

    GameOptions _options;
    std::filesystem::path _assetsFolder;
    std::shared_ptr<engine::device::DesktopDeviceInfo> _device;
    std::unique_ptr<engine::app::App> _app;
    std::unique_ptr<engine::tween::TweenManager> _tweens;
    std::unique_ptr<engine::tween::TweenManager::CurrentScope> _tweensScope;
    std::shared_ptr<engine::app::AppPlatform> _platform;
    std::shared_ptr<engine::assets::AssetCatalog> _catalog;
    std::shared_ptr<engine::prefs::PreferenceStore> _preferences;
    std::shared_ptr<utils::time::IUtcClock> _clock;
    std::shared_ptr<engine::http::HttpClient> _http;
    std::unique_ptr<HttpPump> _httpPump;
    std::unique_ptr<engine::container::ProjectContext> _project;
    engine::scene::Ref<engine::scene::Node> _firstScene;
    bool _tornDown = false;
};

}  // namespace quendle::main::app
