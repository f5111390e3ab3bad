#include "main/app/GameApplication.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "common/storage/IStorage.h"
#include "core_game/screen/GameViewComponents.h"
#include "core_game/sound/SoundInstaller.h"
#include "engine/app/AppSettings.h"
#include "engine/app/IApplicationPlatform.h"
#include "engine/assets/AssetIndex.h"
#include "engine/assets/AssetsDirectory.h"
#include "engine/assets/IAssetCatalog.h"
#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "engine/device/DesktopDeviceOptions.h"
#include "engine/device/IDeviceInfo.h"
#include "engine/http/HttpClient.h"
#include "engine/http/IHttpClient.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/FolderLayoutReader.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/prefs/IPreferenceStore.h"
#include "installers/MainCameraInstaller.h"
#include "installers/ProjectInstaller.h"
#include "installers/ServicesInstaller.h"
#include "loading_screen/LoadingScreen.h"
#include "logger/installers/AssetLoggerInstaller.h"
#include "logger/managers/LogManager.h"
#include "main/ApplicationEntryPoint.h"
#include "main/ui/MainCanvas.h"
#include "main/ui/WaveAnimation.h"
#include "modules/ads_mediation/installers/ApplovinAdsServiceInstaller.h"
#include "modules/analytics/installers/AnalyticsServiceInstaller.h"
#include "modules/analytics/installers/AppsflyerAnalyticsInstaller.h"
#include "modules/analytics/installers/AppsflyerServiceInstaller.h"
#include "modules/analytics/installers/FirebaseAnalyticsInstaller.h"
#include "modules/consent/installers/ConsentServiceInstaller.h"
#include "modules/login_service/LoginSettings.h"
#include "modules/login_service/installers/QuendleLoginServiceInstaller.h"
#include "modules/remote_segmentation/RemoteSegmentationSettings.h"
#include "modules/remote_segmentation/installers/RemoteSegmentationSettingsInstaller.h"
#include "modules/service_http/HttpServiceConfiguration.h"
#include "modules/service_http/installers/HttpServiceInstaller.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilderConfiguration.h"
#include "modules/service_http_authorized/installers/AuthorizedHttpServiceInstaller.h"
#include "modules/service_http_authorized/installers/OfflineAuthorizedHttpServiceInstaller.h"
#include "modules/user_service/installers/UserServiceInstaller.h"
#include "preloader/Preloader.h"
#include "preloader/PreloaderInstaller.h"
#include "sdk/ad_mediation/AutoCloseAdPresenter.h"
#include "sdk/ad_mediation/IAdPresenter.h"
#include "sdk/ad_mediation/overlay/AdOverlayInstaller.h"
#include "sdk/consent/dialog/ConsentDialogInstaller.h"
#include "sdk/desktop/DesktopSdkSettings.h"
#include "sdk/installers/DesktopSdkInstaller.h"
#include "settings/theme/IThemeService.h"
#include "settings/theme/ThemeInstaller.h"
#include "settings/theme/ThemeService.h"
#include "utils/application_events/installers/ApplicationEventSystemInstaller.h"
#include "utils/field_json/FieldJson.h"
#include "utils/scene_context/SceneContextComponent.h"
#include "utils/screen/CameraConstantWidth.h"
#include "utils/screen/DestroyInProductionBuild.h"
#include "utils/screen/FPSBar.h"
#include "utils/screen/RectDrawer.h"
#include "utils/screen/SafeArea.h"
#include "utils/screen/SafeAreaPosition.h"
#include "utils/session_tracker/installers/SessionTrackerInstaller.h"
#include "utils/time/SteppedUtcClock.h"
#include "utils/time/SystemUtcClock.h"

namespace quendle::main::app {

namespace {

// The engine's services as the project-wide context hands them out: given instances that the
// application owns (the scene and its event system are the app loop's).
class EngineServicesInstaller final : public engine::container::IInstaller {
public:
    // The container is given shared pointers, but the scene and its event system belong to the app
    // loop. Their two pointers therefore carry deleters that do nothing: dropping the last copy
    // frees nothing, and holding a copy does not keep the object alive. Whatever uses these
    // bindings has to be finished before `_app` is reset.
    EngineServicesInstaller(std::shared_ptr<engine::device::DesktopDeviceInfo> device,
                            std::shared_ptr<engine::prefs::PreferenceStore> preferences,
                            std::shared_ptr<engine::assets::AssetCatalog> catalog,
                            std::shared_ptr<engine::app::AppPlatform> platform,
                            std::shared_ptr<utils::time::IUtcClock> clock,
                            std::shared_ptr<engine::http::HttpClient> http,
                            engine::scene::Scene& scene, engine::ui::EventSystem& eventSystem)
        : _device(std::move(device)),
          _preferences(std::move(preferences)),
          _catalog(std::move(catalog)),
          _platform(std::move(platform)),
          _clock(std::move(clock)),
          _http(std::move(http)),
          _scene(&scene, [](engine::scene::Scene*) {}),
          _eventSystem(&eventSystem, [](engine::ui::EventSystem*) {}) {}

    // The desktop classes are bound under their interfaces, so a service asks for
    // `IPreferenceStore` or `IHttpClient` and does not depend on the implementation. The scene and
    // the event system are bound under their own types.
    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<engine::device::IDeviceInfo>().FromInstance(_device);
        container.Bind<engine::prefs::IPreferenceStore>().FromInstance(_preferences);
        container.Bind<engine::assets::IAssetCatalog>().FromInstance(_catalog);
        container.Bind<engine::app::IApplicationPlatform>().FromInstance(_platform);
        container.Bind<utils::time::IUtcClock>().FromInstance(_clock);
        container.Bind<engine::http::IHttpClient>().FromInstance(_http);
        container.Bind<engine::scene::Scene>().FromInstance(_scene);
        container.Bind<engine::ui::EventSystem>().FromInstance(_eventSystem);
    }

private:
    std::shared_ptr<engine::device::DesktopDeviceInfo> _device;
    std::shared_ptr<engine::prefs::PreferenceStore> _preferences;
    std::shared_ptr<engine::assets::AssetCatalog> _catalog;
    std::shared_ptr<engine::app::AppPlatform> _platform;
    std::shared_ptr<utils::time::IUtcClock> _clock;
    std::shared_ptr<engine::http::HttpClient> _http;
    std::shared_ptr<engine::scene::Scene> _scene;
    std::shared_ptr<engine::ui::EventSystem> _eventSystem;
};

// Headless runs have nobody to close an ad: the simulated ads close themselves.
class SelfClosingAdsInstaller final : public engine::container::IInstaller {
public:
    // `ComposeProject` adds this installer in headless runs and the ad overlay's installer
    // otherwise, never both.
    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<sdk::ad_mediation::IAdPresenter>()
            .FromMethod([](const engine::container::InjectContext&) {
                return std::make_shared<sdk::ad_mediation::AutoCloseAdPresenter>();
            })
            .AsSingle();
    }
};

// Settings assets the composition reads before anything runs (the catalogue loads
// asynchronously, so these are read from their files at once).
std::string ReadAssetText(const engine::assets::AssetIndex& index, std::string_view key) {
    // The two failures have different exception types, and `MakeAssetInstaller` depends on that. A
    // key missing from the index is a std::invalid_argument, while a listed file that does not
    // open is a std::runtime_error, which the authorized HTTP branch turns into offline play.
    const auto* entry = index.Find(key);
    if (entry == nullptr) {
        throw std::invalid_argument("the assets folder has no asset \"" + std::string(key) + "\"");
    }
    // Binary mode keeps the bytes as they are on disk, with no translation of line ends.
    std::ifstream in(entry->path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read the asset \"" + std::string(key) + "\" (" +
                                 entry->relativePath + ")");
    }
    // An empty file gives an empty string. Inserting no characters only sets the fail bit of
    // `text`, which does not throw by default, so it is left to the parser to accept or refuse
    // empty text.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `T` cannot be deduced from the arguments, so callers name it and usually pass its own
// `AssetKey`. Text that does not parse ends in an exception that names the asset and carries the
// reader's error, so no half-read settings reach an installer.
template <class T>
T ReadSettings(const engine::assets::AssetIndex& index, std::string_view key) {
    auto read = utils::field_json::Read<T>(ReadAssetText(index, key));
    if (!read) {
        throw std::invalid_argument("the asset \"" + std::string(key) +
                                    "\" does not read: " + read.Error());
    }
    return std::move(read).Value();
}

// Whether the signed requests can reach the backend: its configuration reads and names a secret
// that is set (MakeAssetInstaller says why when it cannot).
bool BackendCanBeUsed(const engine::assets::AssetIndex& index) {
    using modules::service_http_authorized::AuthorizedRequestBuilderConfiguration;
    try {
        (void)AuthorizedRequestBuilderConfiguration::Load(
            ReadAssetText(index, AuthorizedRequestBuilderConfiguration::AssetKey));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The installers a scene context lists by name (`assetInstallers`), each made from its settings
// assets.
std::unique_ptr<engine::container::IInstaller> MakeAssetInstaller(
    const engine::assets::AssetIndex& index, std::string_view name) {
    using modules::ads_mediation::installers::ApplovinAdsServiceInstaller;
    using modules::service_http::HttpServiceConfiguration;
    using modules::service_http_authorized::AuthorizedRequestBuilderConfiguration;
    if (name == "HttpServiceInstaller") {
        return std::make_unique<modules::service_http::installers::HttpServiceInstaller>(
            ReadSettings<HttpServiceConfiguration>(index, HttpServiceConfiguration::AssetKey));
    }
    if (name == "AuthorizedHttpServiceInstaller") {
        // The signing secret comes from the environment (the configuration names the variable).
        // A machine without it still plays, offline: nothing is sent to the backend.
        try {
            return std::make_unique<
                modules::service_http_authorized::installers::AuthorizedHttpServiceInstaller>(
                std::make_shared<AuthorizedRequestBuilderConfiguration>(
                    AuthorizedRequestBuilderConfiguration::Load(
                        ReadAssetText(index, AuthorizedRequestBuilderConfiguration::AssetKey))));
        } catch (const std::runtime_error& error) {
            logger::managers::LogManager::GetLogger<GameApplication>()->Warning(
                "The backend cannot be used, the game plays offline: {0}", error.what());
            return std::make_unique<modules::service_http_authorized::installers::
                                        OfflineAuthorizedHttpServiceInstaller>(error.what());
        }
    }
    if (name == "ServicesInstaller") {
        using modules::login_service::LoginSettings;
        using modules::remote_segmentation::RemoteSegmentationSettings;
        return std::make_unique<installers::ServicesInstaller>(
            modules::login_service::installers::QuendleLoginServiceInstaller(
                ReadSettings<LoginSettings>(index, LoginSettings::AssetKey)),
            modules::remote_segmentation::installers::RemoteSegmentationSettingsInstaller(
                ReadSettings<RemoteSegmentationSettings>(index,
                                                         RemoteSegmentationSettings::AssetKey)));
    }
    if (name == ApplovinAdsServiceInstaller::AssetKey) {
        return std::make_unique<ApplovinAdsServiceInstaller>(
            ApplovinAdsServiceInstaller::FromSettingsJson(ReadAssetText(index, name)));
    }
    throw std::invalid_argument("no installer made from settings assets is named \"" +
                                std::string(name) + "\"");
}

}  // namespace

/// Moves the HTTP client's exchanges on every frame; busy while any is in flight, so the loop
/// does not sleep on an answer.
class GameApplication::HttpPump final : public engine::app::IFrameUpdater {
public:
    // The pump keeps a plain reference, so the client has to outlive it. `Teardown` drops the pump
    // while `_http` still holds the client.
    explicit HttpPump(engine::http::HttpClient& client) : _client(client) {}

    void UpdateFrame(const engine::scene::FrameTime&) override { _client.Poll(); }
    [[nodiscard]] bool IsBusy() const override { return _client.HasActiveTransfers(); }

private:
    engine::http::HttpClient& _client;
};

// Each string is the name by which a layout asset refers to the component, so changing one here
// means changing the layouts that use it. The registry is global, and it has to be filled before
// `LoadFirstScene` parses a layout against it.
void GameApplication::RegisterLayoutComponents() {
    auto& registry = engine::layout::ComponentRegistry::Global();
    core_game::screen::RegisterGameViewComponents(registry);
    registry.Register<ui::MainCanvas>("MainCanvas");
    registry.Register<ui::WaveAnimation>("WaveAnimation");
    registry.Register<loading_screen::LoadingScreen>("LoadingScreen");
    registry.Register<preloader::Preloader>("Preloader");
    registry.Register<preloader::PreloaderInstaller>("PreloaderInstaller");
    registry.Register<installers::MainCameraInstaller>("MainCameraInstaller");
    registry.Register<installers::ProjectInstaller>("ProjectInstaller");
    registry.Register<utils::scene_context::SceneContextComponent>("SceneContext");
    registry.Register<ApplicationEntryPoint>("ApplicationEntryPoint");
    registry.Register<utils::screen::SafeArea>("SafeArea");
    registry.Register<utils::screen::SafeAreaPosition>("SafeAreaPosition");
    registry.Register<utils::screen::CameraConstantWidth>("CameraConstantWidth");
    registry.Register<utils::screen::DestroyInProductionBuild>("DestroyInProductionBuild");
    registry.Register<utils::screen::RectDrawer>("RectDrawer");
    registry.Register<utils::screen::FPSBar>("FPSBar");
}

GameApplication::GameApplication(GameOptions options) : _options(std::move(options)) {
    _assetsFolder = engine::assets::AssetsDirectory::Locate(_options.assetsFolder);
    engine::device::DesktopDeviceOptions deviceOptions;
    deviceOptions.dataFolder = _options.dataFolder;
    // The preference store first: until the player picks a theme the desktop's appearance
    // decides, and its settings program answers while the device prepares its folder and the
    // window and the services are made (a listing of the composition applies no theme).
    _preferences = std::make_shared<engine::prefs::PreferenceStore>(
        engine::device::DesktopDeviceInfo::DataFolderOf(deviceOptions) / PreferencesFileName);
    deviceOptions.askAppearanceAhead =
        !_options.compositionOnly && !settings::theme::ThemeService::StoredChoice(*_preferences);
    _device = std::make_shared<engine::device::DesktopDeviceInfo>(std::move(deviceOptions));
    logger::managers::LogManager::Initialize(_device->PersistentDataPath());
    try {
        engine::app::AppSettings appSettings = _options.app;
        // Composing alone needs no window; the services are still chosen as `app` says.
        appSettings.headless = appSettings.headless || _options.compositionOnly;
        if (appSettings.headless) {
            // Headless runs are for tests and tools: no sound device.
            setenv("SDL_AUDIODRIVER", "dummy", 0);
        }
        _catalog = std::make_shared<engine::assets::AssetCatalog>(_assetsFolder);
        _http = std::make_shared<engine::http::HttpClient>();
        _app = std::make_unique<engine::app::App>(appSettings);
        // Not before: SDL opens libraries of its own as it starts, and the dynamic loader opens
        // one library at a time.
        OpenBackendLibraryAhead();
        _device->SetScreen({_app->Screen().width, _app->Screen().height});
        _tweens = std::make_unique<engine::tween::TweenManager>();
        _tweensScope = std::make_unique<engine::tween::TweenManager::CurrentScope>(*_tweens);
        _app->AddFrameUpdater(*_tweens);
        _platform = std::make_shared<engine::app::AppPlatform>(*_app);
        if (_options.app.fixedTimeStep) {
            // A driver owns time (a script on the fixed step): the wall clock follows its steps.
            _clock = std::make_shared<utils::time::SteppedUtcClock>(_app->GetScheduler().Clock());
        } else {
            _clock = std::make_shared<utils::time::SystemUtcClock>();
        }
        _httpPump = std::make_unique<HttpPump>(*_http);
        _app->AddFrameUpdater(*_httpPump);
        RegisterLayoutComponents();
        ComposeProject();
        ApplyPlayersTheme();
        LoadFirstScene();
        if (_options.compositionOnly) {
            FirstSceneContext().Compose();
        }
    } catch (...) {
        Teardown();
        throw;
    }
}

GameApplication::~GameApplication() {
    Teardown();
}

void GameApplication::OpenBackendLibraryAhead() {
    // The start-up logs in when the backend can be used: libcurl and the libraries it brings load
    // meanwhile. A run made only to compose sends nothing.
    if (!_options.compositionOnly && BackendCanBeUsed(_catalog->Index())) {
        _http->OpenLibraryAhead();
    }
}

void GameApplication::ComposeProject() {
    const engine::assets::AssetIndex& index = _catalog->Index();
    _project = std::make_unique<engine::container::ProjectContext>();
    _project->AddInstaller(std::make_unique<EngineServicesInstaller>(
        _device, _preferences, _catalog, _platform, _clock, _http, _app->GetScene(),
        _app->GetEventSystem()));
    _project->AddInstaller(std::make_unique<logger::installers::AssetLoggerInstaller>());
    _project->AddInstaller(std::make_unique<sdk::installers::DesktopSdkInstaller>(
        sdk::desktop::DesktopSdkSettings::Parse(
            ReadAssetText(index, sdk::desktop::DesktopSdkSettings::AssetKey))));
    _project->AddInstaller(std::make_unique<sdk::consent::dialog::ConsentDialogInstaller>());
    if (_options.app.headless) {
        _project->AddInstaller(std::make_unique<SelfClosingAdsInstaller>());
    } else {
        _project->AddInstaller(std::make_unique<sdk::ad_mediation::overlay::AdOverlayInstaller>());
    }
    _project->AddInstaller(std::make_unique<modules::consent::installers::ConsentServiceInstaller>(
        modules::consent::installers::ConsentServiceInstaller::FromSettingsJson(
            ReadAssetText(index, "ConsentSettings"))));
    _project->AddInstaller(
        std::make_unique<utils::application_events::installers::ApplicationEventSystemInstaller>(
            _app->OnPause, _app->OnFocus));
    _project->AddInstaller(
        std::make_unique<utils::session_tracker::installers::SessionTrackerInstaller>());
    _project->AddInstaller(
        std::make_unique<modules::user_service::installers::UserServiceInstaller>());
    // The stored sound switch, a setting of the whole application.
    _project->AddInstaller(std::make_unique<core_game::sound::SoundInstaller>());
    // The player's theme, another: its themes are read from the assets folder at once.
    _project->AddInstaller(std::make_unique<settings::theme::ThemeInstaller>(
        _catalog->Files(), engine::theme::ThemeApplier::Global()));
    _project->AddModuleInstaller(
        std::make_unique<modules::analytics::installers::AppsflyerServiceInstaller>(
            modules::analytics::installers::AppsflyerServiceInstaller::FromSettingsJson(
                ReadAssetText(index, "AppsflyerModuleSettings"))));
    _project->AddModuleInstaller(
        std::make_unique<modules::analytics::installers::AnalyticsServiceInstaller>());
    _project->AddModuleInstaller(
        std::make_unique<modules::analytics::installers::AppsflyerAnalyticsInstaller>());
    _project->AddModuleInstaller(
        std::make_unique<modules::analytics::installers::FirebaseAnalyticsInstaller>());
}

void GameApplication::ApplyPlayersTheme() {
    // The first scene and every screen after it are built in the player's theme. The project
    // context makes its registrations now (a later run only initializes it).
    _project->Install();
    if (_options.compositionOnly) {
        // A listing builds no screen: the desktop's colour scheme is not even asked.
        return;
    }
    _project->Container().Resolve<settings::theme::IThemeService>()->ApplyCurrent();
}

void GameApplication::LoadFirstScene() {
    const auto layout = engine::layout::FolderLayoutReader::Read(_catalog->Files(),
                                                                 std::string(FirstSceneAssetKey));
    auto tree = layout->Build();
    // The scene context gets the project context before the tree is live: the entry point runs
    // it in the first frame.
    std::vector<utils::scene_context::SceneContextComponent*> contexts =
        tree->GetComponentsInChildren<utils::scene_context::SceneContextComponent>(true);
    if (contexts.empty()) {
        throw std::invalid_argument("the first scene has no SceneContext");
    }
    for (auto* context : contexts) {
        context->SetProjectContext(*_project);
        context->SetAssetInstallerSource([catalog = _catalog](std::string_view name) {
            return MakeAssetInstaller(catalog->Index(), name);
        });
    }
    _firstScene =
        engine::scene::Ref<engine::scene::Node>(&_app->GetScene().AddRoot(std::move(tree)));
}

utils::scene_context::SceneContextComponent& GameApplication::FirstSceneContext() const {
    engine::scene::Node* scene = FirstScene();
    if (scene != nullptr) {
        for (auto* entryPoint : scene->GetComponentsInChildren<ApplicationEntryPoint>(true)) {
            if (auto* context = entryPoint->sceneApplicationContext.Get()) {
                return *context;
            }
        }
    }
    throw std::logic_error("the first scene has no entry point with a scene context");
}

int GameApplication::Run(std::optional<std::uint64_t> maxFrames) {
    if (_options.compositionOnly) {
        throw std::logic_error("a game made only to compose does not run");
    }
    return _app->Run(maxFrames);
}

void GameApplication::Teardown() noexcept {
    if (_tornDown) {
        return;
    }
    _tornDown = true;
    try {
        if (_http) {
            // Answers still awaited end now, as cancelled, while the services that wait for
            // them still stand; later requests are refused the same way.
            _http->Shutdown();
        }
        if (_app) {
            // The scene's services go first (the scene context is destroyed with its node),
            // while the project context they were built on still stands.
            _app->GetScene().UnloadScene();
            _app->GetScene().FlushDestroyed();
        }
        if (_project) {
            _project->Dispose();
        }
    } catch (const std::exception& error) {
        logger::managers::LogManager::GetLogger<GameApplication>()->Error(
            error, "The game failed to shut down cleanly");
    }
    if (_app && _tweens) {
        _app->RemoveFrameUpdater(*_tweens);
    }
    if (_app && _httpPump) {
        _app->RemoveFrameUpdater(*_httpPump);
    }
    _httpPump.reset();
    _project.reset();
    _tweensScope.reset();
    _app.reset();
    _tweens.reset();
    logger::managers::LogManager::OnApplicationQuit();
}

}  // namespace quendle::main::app
