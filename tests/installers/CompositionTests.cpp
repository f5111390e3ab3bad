// The whole application as the game composes it (GameApplication in this process, headless, over
// a fresh data folder and its own copy of the assets): every registration of both contexts can
// be made, no contract that is asked for one at a time is registered twice, the roles are where
// the root flow and the teardown expect them, and the sequences handed out by contract come in
// the order the start-up and the cleanup rely on. The game program's `--composition` listing is
// these containers' registrations, with the installer and context each comes from.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bootstrap/InitializationState.h"
#include "bootstrap/abstractions/IBootstrapInitialize.h"
#include "bootstrap/abstractions/IInitialSequenceStep.h"
#include "bootstrap/steps/AdsInitState.h"
#include "bootstrap/steps/AppsflyerInitState.h"
#include "bootstrap/steps/FacebookInitState.h"
#include "bootstrap/steps/FirebaseInitState.h"
#include "bootstrap/steps/GdprState.h"
#include "bootstrap/steps/LoginStep.h"
#include "bootstrap/steps/RemoteConfigsInitState.h"
#include "bootstrap/steps/SessionState.h"
#include "common/ads_facade/AdsEventProviderBootstrap.h"
#include "common/advertising_identifier/AndroidAdsIdentifierProvider.h"
#include "common/asset_provider/CatalogAssetProvider.h"
#include "common/asset_provider/IAssetProvider.h"
#include "common/config_service/GeneralConfigHandler.h"
#include "common/data_cleanup/GeneralDataEntity.h"
#include "common/data_cleanup/ICleanupEntity.h"
#include "common/generic_popup/IGenericPopupController.h"
#include "common/storage/IStorage.h"
#include "core_game/endless/EndlessLevelSource.h"
#include "core_game/endless/EndlessProgressStore.h"
#include "core_game/statistics/StatisticsService.h"
#include "core_game/user/UserDataBootstrap.h"
#include "core_game/user/UserDataProvider.h"
#include "engine/container/DiContainer.h"
#include "engine/container/IFactory.h"
#include "engine/container/RegistrationTable.h"
#include "engine/scene/Camera.h"
#include "loading_screen/LoadingStateMachineHook.h"
#include "main/ApplicationEntryPoint.h"
#include "main/RootGameController.h"
#include "main/app/GameApplication.h"
#include "main/ui/MainCanvas.h"
#include "modules/consent/ConsentService.h"
#include "modules/consent/ConsentTimeoutDecorator.h"
#include "modules/consent/IConsentService.h"
#include "modules/service_http/HttpService.h"
#include "modules/service_http/IHttpRequestService.h"
#include "modules/service_http/LoggerHttpServiceDecorator.h"
#include "preloader/Preloader.h"
#include "runtime_state_machine/implementations/LoggerStateMachineHook.h"
#include "support/Files.h"
#include "support/GameRun.h"
#include "support/InProcessScript.h"
#include "support/TempFolder.h"
#include "utils/instance_container/IInstanceContainer.h"

namespace quendle::installers {
namespace {

using engine::container::DiContainer;
using engine::container::RegistrationTable;
using engine::container::TypeKey;
using Lifetime = engine::container::detail::Lifetime;
using tests::ReadFile;
using tests::TempFolder;
using tests::WriteFile;

/// The game over a fresh data folder and a copy of the shipped assets (which a test may change
/// before `Start`), run until its scene context has composed and initialized.
class ComposedGame : public ::testing::Test {
protected:
    // The copy runs before a test body does, so a test can edit its own files and leave the
    // shipped assets as they are. It has to be recursive because the configurations lie in a
    // subfolder.
    ComposedGame() {
        std::filesystem::copy(main::testing::SourceAssets(), assets,
                              std::filesystem::copy_options::recursive);
    }

    // The game goes first, while its data and assets folders still exist. A test may have ended
    // the game already, in which case the reset does nothing. The secret is then taken out of the
    // process environment, which later tests in this process share.
    void TearDown() override {
        game.reset();
        ::unsetenv("QUENDLE_BACKEND_SECRET");
    }

    /// Changes one field of a configuration asset of the copy.
    void SetConfig(const std::string& key, const std::string& field, const nlohmann::json& value) {
        // The key is the file's name without its extension: "ConsentSettings" gives
        // configs/ConsentSettings.json.
        const auto file = assets / "configs" / (key + ".json");
        auto json = nlohmann::json::parse(ReadFile(file));
        // Indexing a JSON object by an absent name adds that field, so the name must be spelled
        // exactly as the asset spells it.
        json[field] = value;
        WriteFile(file, json.dump(2));
    }

    void Start() {
        // Composed as a machine with the backend's secret is: the signed-request layer online.
        ::setenv("QUENDLE_BACKEND_SECRET", "composition-test-secret", 1);
        main::app::GameOptions options;
        options.app.headless = true;
        options.app.fixedTimeStep = true;
        options.app.windowWidth = 216;
        options.app.windowHeight = 384;
        options.dataFolder = folder.Path() / "data";
        options.assetsFolder = assets;
        game = std::make_unique<main::app::GameApplication>(std::move(options));
        main::testing::RunScript(game->App(), "frames 2\n", "composition");
        if (!EntryPoint().sceneApplicationContext->IsRunning()) {
            throw std::runtime_error("the scene context is not running after two frames");
        }
    }

    // Finds the entry point afresh through the node's name at each call. Nothing here checks for
    // null, so it needs a started game and a first scene with an "EntryPoint" node that carries
    // the component.
    main::ApplicationEntryPoint& EntryPoint() {
        return *game->FirstScene()->Find("EntryPoint")->GetComponent<main::ApplicationEntryPoint>();
    }
    // This accessor and the next go through `game`, so they can be called neither before Start nor
    // after `game.reset()`.
    DiContainer& Scene() { return EntryPoint().sceneApplicationContext->Container(); }
    DiContainer& Project() { return game->Project().Container(); }

    /// Both contexts' registrations, the project's first.
    std::vector<DiContainer::RegistrationInfo> AllRegistrations() {
        // A copy of the project's list, so appending the scene's entries leaves the container's
        // own registrations alone.
        auto all = Project().Registrations();
        const auto scene = Scene().Registrations();
        all.insert(all.end(), scene.begin(), scene.end());
        return all;
    }

    TempFolder folder;
    std::filesystem::path assets = folder.Path() / "assets";
    std::unique_ptr<main::app::GameApplication> game;
};

// Tells whether the object's dynamic type is T or derives from it, whichever interface the pointer
// has. A null pointer gives false. For a decorator it sees the outer object, not the one wrapped
// inside, and the consent and HTTP tests below rely on that.
template <class T, class TBase>
bool Is(const std::shared_ptr<TBase>& object) {
    return dynamic_cast<T*>(object.get()) != nullptr;
}

TEST_F(ComposedGame, EveryRegistrationCanBeMadeAndOnlySequenceContractsAreRegisteredMoreThanOnce) {
    Start();
    EXPECT_NO_THROW(Project().ResolveEveryRegistration());
    EXPECT_NO_THROW(Scene().ResolveEveryRegistration());

    // A contract registered more than once, across both contexts, is only one that is handed out
    // as a sequence of all its registrations (or a role of the container). A registration that
    // only named consumers see counts once for each of them.
    std::map<std::string, int> registrations;
    for (const auto& info : AllRegistrations()) {
        for (const TypeKey& contract : info.contracts) {
            if (info.consumers.empty()) {
                ++registrations[std::string(contract.FullName())];
            }
            for (const TypeKey& consumer : info.consumers) {
                ++registrations[std::string(contract.FullName()) + " for " +
                                std::string(consumer.FullName())];
            }
        }
    }
    std::set<std::string> repeated;
    for (const auto& [contract, count] : registrations) {
        if (count > 1) {
            repeated.insert(contract);
        }
    }
    const std::set<std::string> sequences = {
        "quendle::engine::container::IDisposable",
        "quendle::bootstrap::abstractions::IBootstrapInitialize",
        "quendle::common::data_cleanup::ICleanupEntity",
        "quendle::modules::analytics::IAnalyticsElement",
        "quendle::modules::ads_service::IAdsElement",
    };
    for (const std::string& contract : repeated) {
        EXPECT_TRUE(sequences.count(contract) == 1) << contract << " is registered more than once";
    }
}

TEST_F(ComposedGame, TheRootControllerIsTheOnlyInitializableAndEveryDisposableServiceHasTheRole) {
    Start();
    std::vector<std::string> initializables;
    std::vector<std::string> disposablesOutOfTheRole;
    for (const auto& info : AllRegistrations()) {
        if (info.initializableRole) {
            initializables.emplace_back(info.concrete.FullName());
        }
        // A single or a given instance is the container's to dispose; a transient is its owner's.
        if (info.lifetime != Lifetime::Transient && info.concreteIsDisposable &&
            !info.disposableRole) {
            disposablesOutOfTheRole.emplace_back(info.concrete.FullName());
        }
    }
    EXPECT_EQ(initializables, std::vector<std::string>{"quendle::main::RootGameController"});
    EXPECT_TRUE(disposablesOutOfTheRole.empty())
        << ::testing::PrintToString(disposablesOutOfTheRole);

    // The teardown reaches them: the main canvas's slot, filled by the root controller, is empty
    // once the game has ended.
    auto canvasSlot =
        Scene().Resolve<utils::instance_container::IInstanceContainer<main::ui::MainCanvas>>();
    main::testing::RunScript(
        game->App(),
        main::testing::AnswerConsent() + "wait-until-active MainCanvas/Container/CoreGameScreen\n",
        "composition");
    ASSERT_NE(canvasSlot->Instance(), nullptr);
    game.reset();
    EXPECT_EQ(canvasSlot->Instance(), nullptr);
}

TEST_F(ComposedGame, TheProjectInstallerInstallsItsInstallersInTheirOrderBeforeTheScenesOthers) {
    Start();
    const auto scene = Scene().Registrations();
    // The first registration each installer makes, named by its class or its contract.
    auto at = [&scene](std::string_view name) -> long {
        for (std::size_t i = 0; i < scene.size(); ++i) {
            if (scene[i].concrete.FullName() == name) {
                return static_cast<long>(i);
            }
            for (const TypeKey& contract : scene[i].contracts) {
                if (contract.FullName() == name) {
                    return static_cast<long>(i);
                }
            }
        }
        return -1;
    };
    const std::vector<std::string> inOrder = {
        "quendle::runtime_state_machine::implementations::StateFactory",
        "quendle::main::RootGameController",
        "quendle::menu::MainMenuState",
        "quendle::common::asset_provider::CatalogAssetProvider",
        "quendle::core_game::states::CoreGameState",
        std::string(
            TypeKey::Of<engine::container::IFactory<loading_screen::LoadingStateMachineHook>>()
                .FullName()),
        std::string(TypeKey::Of<engine::container::IFactory<
                        runtime_state_machine::implementations::LoggerStateMachineHook>>()
                        .FullName()),
        "quendle::core_game::user::UserDataProvider",
        "quendle::common::storage::IStorage",
        "quendle::settings::SettingsChangeNotifier",
        "quendle::common::advertising_identifier::AndroidAdsIdentifierProvider",
        std::string(
            TypeKey::Of<
                engine::container::IFactory<common::generic_popup::IGenericPopupController>>()
                .FullName()),
        "quendle::common::data_cleanup::CleanupHandler",
        "quendle::common::config_service::GeneralConfigHandler",
        "quendle::data_deletion::UserDataDeletionState",
        "quendle::utils::cheats::EmptyCheatRedirector",
        "quendle::modules::analytics::LevelAnalytics",
        "quendle::common::ads_facade::IAdsServiceFacade",
        "quendle::core_game::endless::EndlessProgressStore",
        // The scene's other installers come after the project installer.
        std::string(
            TypeKey::Of<utils::instance_container::IInstanceContainer<preloader::Preloader>>()
                .FullName()),
        std::string(
            TypeKey::Of<utils::instance_container::IInstanceContainer<engine::scene::Camera>>()
                .FullName()),
        // Then the installers made from settings assets, as the scene lists them.
        "quendle::modules::service_http::IHttpRequestService",
        "quendle::modules::service_http_authorized::IAuthorizedHttpRequestService",
        "quendle::modules::login_service::QuendleLoginService",
        "quendle::modules::remote_segmentation::RemoteSegmentationSettings",
        "quendle::modules::remote_segmentation::RemoteSegmentationLogger",
        "quendle::modules::ads_mediation::ApplovinAdsService",
    };
    long previous = -1;
    for (const std::string& name : inOrder) {
        const long index = at(name);
        ASSERT_GE(index, 0) << name << " is not registered in the scene";
        EXPECT_GT(index, previous) << name << " comes too early";
        previous = index;
    }
}

/// What a run of the game program printed on its standard output, and its exit code.
struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

ProgramRun RunProgram(const std::string& arguments, const std::string& environment = "") {
    const std::string command =
        environment + " '" +
        (std::filesystem::path(QUENDLE_BINARY_DIR) / "apps" / "magic_squares" / "magic-squares")
            .string() +
        "' " + arguments + " 2>/dev/null";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << command;
        return run;
    }
    std::array<char, 4096> buffer{};
    for (std::size_t read; (read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        run.output.append(buffer.data(), read);
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

/// The rows of the listing in `output`, cut at the columns its header line starts (lines before
/// the header, such as a log line, are not part of it).
std::vector<RegistrationTable::Row> ReadListing(const std::string& output) {
    std::vector<RegistrationTable::Row> rows;
    std::istringstream lines(output);
    std::vector<std::size_t> starts;
    for (std::string line; std::getline(lines, line);) {
        if (starts.empty()) {
            if (line.starts_with("context ")) {
                for (const char* column :
                     {"context", "installer", "lifetime", "implementation", "contracts"}) {
                    starts.push_back(line.find(column));
                }
            }
            continue;
        }
        std::vector<std::string> cells;
        for (std::size_t column = 0; column < starts.size(); ++column) {
            const std::size_t end =
                column + 1 < starts.size() ? starts[column + 1] : std::string::npos;
            std::string cell = line.size() > starts[column]
                                   ? line.substr(starts[column], end - starts[column])
                                   : std::string();
            cell.erase(cell.find_last_not_of(' ') + 1);
            cells.push_back(std::move(cell));
        }
        rows.push_back({cells[0], cells[1], cells[2], cells[3], cells[4]});
    }
    return rows;
}

TEST_F(ComposedGame, TheProgramListsTheComposedRegistrationsInInstallOrderWithWhereEachComesFrom) {
    Start();
    RegistrationTable composed;
    composed.Add(Project());
    composed.Add(Scene());

    // The program composes as this start did (headless, online, the same assets) and runs nothing.
    const ProgramRun run =
        RunProgram("--headless --composition --assets-dir '" + assets.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<RegistrationTable::Row> listed = ReadListing(run.output);
    ASSERT_FALSE(listed.empty()) << run.output;
    EXPECT_EQ(listed, composed.Rows());

    // Well-known services, by implementation and contracts, and where they come from.
    const std::vector<RegistrationTable::Row> wellKnown = {
        {"project", "EngineServicesInstaller", "instance", "IDeviceInfo", "IDeviceInfo"},
        {"project", "LoggerInstaller", "transient (method)", "ILogger", "ILogger"},
        {"project", "SelfClosingAdsInstaller", "single (method)", "IAdPresenter", "IAdPresenter"},
        {"project", "ThemeInstaller", "single", "ThemeService", "IThemeService"},
        {"project", "AnalyticsServiceInstaller", "single", "AnalyticsService",
         "IAnalyticsService, IAdsAnalyticsTracker"},
        {"scene", "RuntimeStateMachineInstaller", "single", "StateFactory", "IStateFactory"},
        {"scene", "RuntimeStateMachineInstaller", "open generic", "StateMachine<...>",
         "StateMachine<...>"},
        {"scene", "MainInstaller", "single", "RootGameController", "IInitializable, IDisposable"},
        {"scene", "StorageInstaller", "single", "PrefsStorage", "IStorage"},
        {"scene", "AuthorizedHttpServiceInstaller", "single", "AuthorizedHttpRequestService",
         "IAuthorizedHttpRequestService"},
        // Installed by ServicesInstaller: the innermost installer is named.
        {"scene", "QuendleLoginServiceInstaller", "instance", "LoginSettings",
         "LoginSettings for QuendleLoginService"},
        {"scene", "RemoteSegmentationServiceInstaller<RemoteData<RemoteConfigs>>", "single",
         "RemoteSegmentationService<RemoteData<RemoteConfigs>>",
         "IRemoteSegmentationInitialization<RemoteData<RemoteConfigs>>, "
         "IRemoteSegmentationConfigsService<RemoteData<RemoteConfigs>>"},
        {"scene", "ApplovinAdsServiceInstaller", "single", "ApplovinAdsService",
         "IAdsService, IDisposable"},
    };
    for (const RegistrationTable::Row& service : wellKnown) {
        EXPECT_EQ(std::count(listed.begin(), listed.end(), service), 1)
            << service.implementation << " as " << service.contracts;
    }

    // The project's installers in the order the application lists them, each once.
    std::vector<std::string> projectInstallers;
    for (const RegistrationTable::Row& row : listed) {
        if (row.context == "project" &&
            (projectInstallers.empty() || projectInstallers.back() != row.installer)) {
            projectInstallers.push_back(row.installer);
        }
    }
    EXPECT_THAT(projectInstallers,
                ::testing::ElementsAre(
                    "EngineServicesInstaller", "LoggerInstaller", "DesktopSdkInstaller",
                    "ConsentDialogInstaller", "SelfClosingAdsInstaller", "ConsentServiceInstaller",
                    "ApplicationEventSystemInstaller", "SessionTrackerInstaller",
                    "UserServiceInstaller", "SoundInstaller", "ThemeInstaller",
                    "AppsflyerServiceInstaller", "AnalyticsServiceInstaller",
                    "AppsflyerAnalyticsInstaller", "FirebaseAnalyticsInstaller"));
    // Every project registration comes before the scene's.
    const auto firstScene = std::find_if(listed.begin(), listed.end(),
                                         [](const auto& row) { return row.context == "scene"; });
    EXPECT_TRUE(std::all_of(firstScene, listed.end(),
                            [](const auto& row) { return row.context == "scene"; }));
}

TEST_F(ComposedGame, TheListingForAWindowNamesTheOverlayAndLeavesThePlayersDataFolderAlone) {
    // Without --headless the composition is the window's (no window is opened for it), and
    // without --data-dir the player's data folder would be used: it is not even made.
    const auto home = folder.Path() / "home";
    const ProgramRun run =
        RunProgram("--composition --assets-dir '" + assets.string() + "'",
                   "HOME='" + home.string() + "' XDG_DATA_HOME='" + (home / "data").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<RegistrationTable::Row> listed = ReadListing(run.output);
    const RegistrationTable::Row overlay = {"project", "AdOverlayInstaller", "single (method)",
                                            "IAdPresenter", "IAdPresenter"};
    EXPECT_EQ(std::count(listed.begin(), listed.end(), overlay), 1) << run.output;
    EXPECT_FALSE(std::filesystem::exists(home));
}

TEST_F(ComposedGame, EachOwnerGetsItsOwnAssetProviderAndEveryoneTheSameStorage) {
    Start();
    // Both providers are kept in variables, so they are alive together and different addresses
    // really mean two objects.
    const auto first = Scene().Resolve<common::asset_provider::IAssetProvider>();
    const auto second = Scene().Resolve<common::asset_provider::IAssetProvider>();
    EXPECT_NE(first, second);
    EXPECT_TRUE(Is<common::asset_provider::CatalogAssetProvider>(first));
    // Storage is the opposite case: two requests must yield the same object, so that what one
    // owner writes is what another reads.
    EXPECT_EQ(Scene().Resolve<common::storage::IStorage>(),
              Scene().Resolve<common::storage::IStorage>());
}

TEST_F(ComposedGame, TheSequencesComeInInstallOrder) {
    Start();
    const auto participants = Scene().ResolveAll<common::data_cleanup::ICleanupEntity>();
    ASSERT_EQ(participants.size(), 5U);
    EXPECT_TRUE(Is<core_game::user::UserDataProvider>(participants[0]));
    EXPECT_TRUE(Is<core_game::statistics::StatisticsService>(participants[1]));
    EXPECT_TRUE(Is<common::data_cleanup::GeneralDataEntity>(participants[2]));
    // The endless mode's progress and its worker, stopped and joined by the deletion.
    EXPECT_TRUE(Is<core_game::endless::EndlessProgressStore>(participants[3]));
    EXPECT_TRUE(Is<core_game::endless::EndlessLevelSource>(participants[4]));
    EXPECT_EQ(participants[4].get(),
              dynamic_cast<common::data_cleanup::ICleanupEntity*>(
                  Scene().Resolve<core_game::endless::IEndlessLevelSource>().get()));
    // The progress and the statistics the cleanup clears are the ones the game plays with.
    EXPECT_EQ(participants[0].get(),
              dynamic_cast<common::data_cleanup::ICleanupEntity*>(
                  Scene().Resolve<core_game::user::IUserDataProvider>().get()));
    EXPECT_EQ(participants[1].get(),
              dynamic_cast<common::data_cleanup::ICleanupEntity*>(
                  Scene().Resolve<core_game::statistics::IStatisticsService>().get()));

    const auto initializers = Scene().ResolveAll<bootstrap::abstractions::IBootstrapInitialize>();
    ASSERT_EQ(initializers.size(), 4U);
    EXPECT_TRUE(Is<core_game::user::UserDataBootstrap>(initializers[0]));
    EXPECT_TRUE(Is<common::advertising_identifier::AndroidAdsIdentifierProvider>(initializers[1]));
    EXPECT_TRUE(Is<common::config_service::GeneralConfigHandler>(initializers[2]));
    EXPECT_TRUE(Is<common::ads_facade::AdsEventProviderBootstrap>(initializers[3]));
}

TEST_F(ComposedGame, TheStartUpSequenceIsNewStepsInTheirOrderAtEveryRequest) {
    Start();
    // The steps are resolved as one list object, so their order is that of the list and not of
    // separate registrations. The session comes first and the ads last; a step added or moved has
    // to be changed here too.
    const auto sequence = Scene().Resolve<bootstrap::InitialSequence>();
    ASSERT_EQ(sequence->size(), 8U);
    EXPECT_TRUE(Is<bootstrap::steps::SessionState>((*sequence)[0]));
    EXPECT_TRUE(Is<bootstrap::steps::GdprState>((*sequence)[1]));
    EXPECT_TRUE(Is<bootstrap::steps::FacebookInitState>((*sequence)[2]));
    EXPECT_TRUE(Is<bootstrap::steps::FirebaseInitState>((*sequence)[3]));
    EXPECT_TRUE(Is<bootstrap::steps::AppsflyerInitState>((*sequence)[4]));
    EXPECT_TRUE(Is<bootstrap::steps::LoginStep>((*sequence)[5]));
    EXPECT_TRUE(Is<bootstrap::steps::RemoteConfigsInitState>((*sequence)[6]));
    EXPECT_TRUE(Is<bootstrap::steps::AdsInitState>((*sequence)[7]));
    // The first list is still held, so its steps are alive and a new step cannot happen to reuse
    // the address of an old one.
    const auto again = Scene().Resolve<bootstrap::InitialSequence>();
    EXPECT_NE((*again)[0], (*sequence)[0]) << "each resolution makes new steps";
    // Only the list reaches them: no step is registered under the step contract.
    EXPECT_TRUE(Scene().ResolveAll<bootstrap::abstractions::IInitialSequenceStep>().empty());
}

TEST_F(ComposedGame, TheConsentSettingsChooseTheServiceWithOrWithoutTheTimeOut) {
    // Composes two complete games in turn, without the time-out and then with it, since the choice
    // is read from the asset while a game is being composed.
    for (const bool useTimeoutLogic : {false, true}) {
        SCOPED_TRACE(useTimeoutLogic ? "with the time-out" : "without the time-out");
        SetConfig("ConsentSettings", "useTimeoutLogic", useTimeoutLogic);
        Start();
        const auto consent = Scene().Resolve<modules::consent::IConsentService>();
        // The two expectations are opposites, so in each round the resolved service must be
        // exactly one of the two types.
        EXPECT_EQ(Is<modules::consent::ConsentTimeoutDecorator>(consent), useTimeoutLogic);
        EXPECT_EQ(Is<modules::consent::ConsentService>(consent), !useTimeoutLogic);
        // The game must be ended before its data is deleted from under it. Removing the folder
        // gives the second round a fresh start; the assets copy stays, and the next SetConfig
        // overwrites the field.
        game.reset();
        std::filesystem::remove_all(folder.Path() / "data");
    }
}

TEST_F(ComposedGame, TheVerboseHttpSettingPutsTheLoggingDecoratorInFrontOfThePlainService) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        // Set before Start, as the decorator is chosen when the service is composed.
        SetConfig("HttpServiceConfiguration", "verboseLoggingEnabled", verbose);
        Start();
        // A release build keeps the decorator off whatever the asset says.
        const bool decorated = verbose && game->Device().IsDebugBuild();
        // In a debug build the rounds expect the plain service and then the decorator; in a
        // release build both expect the plain service.
        const auto http = Scene().Resolve<modules::service_http::IHttpRequestService>();
        EXPECT_EQ(Is<modules::service_http::LoggerHttpServiceDecorator>(http), decorated);
        EXPECT_EQ(Is<modules::service_http::HttpService>(http), !decorated);
        // The same order as in the consent test: first the game, then the data it was running
        // over.
        game.reset();
        std::filesystem::remove_all(folder.Path() / "data");
    }
}

}  // namespace
}  // namespace quendle::installers
