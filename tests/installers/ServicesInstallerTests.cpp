// The services installer's wiring, and the remote configuration end to end: the development
// backend started in-process on a free 127.0.0.1 port, the real HTTP client, the signed request
// layer, the login and the remote configuration service, all wired by their installers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/config_service/RemoteConfigs.h"
#include "common/storage/IStorage.h"
#include "dev_backend/DevBackendServer.h"
#include "engine/container/DiContainer.h"
#include "engine/http/HttpClient.h"
#include "engine/http/IHttpClient.h"
#include "installers/ServicesInstaller.h"
#include "logger/ILogger.h"
#include "modules/login_service/IQuendleLoginService.h"
#include "modules/login_service/LoginInfo.h"
#include "modules/login_service/installers/QuendleLoginServiceInstaller.h"
#include "modules/remote_segmentation/IRemoteSegmentationConfigsService.h"
#include "modules/remote_segmentation/IRemoteSegmentationInitialization.h"
#include "modules/remote_segmentation/LocalFileStorageService.h"
#include "modules/remote_segmentation/RemoteData.h"
#include "modules/remote_segmentation/RemoteSegmentationSettings.h"
#include "modules/remote_segmentation/installers/RemoteSegmentationSettingsInstaller.h"
#include "modules/service_http/installers/HttpServiceInstaller.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilderConfiguration.h"
#include "modules/service_http_authorized/installers/AuthorizedHttpServiceInstaller.h"
#include "modules/user_service/installers/UserServiceInstaller.h"
#include "support/FakeDevice.h"
#include "support/Files.h"
#include "support/MemoryStorage.h"
#include "support/RecordingLogger.h"
#include "support/RemoteSegmentationTestSupport.h"
#include "support/TempFolder.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::installers {
namespace {

namespace fs = std::filesystem;
namespace field_json = utils::field_json;
namespace rs = modules::remote_segmentation;
using common::config_service::RemoteConfigs;
using engine::async::CancellationToken;
using engine::async::Task;
using engine::http::HttpClientRequest;
using engine::http::HttpOutcome;
using modules::service_http_authorized::AuthorizedRequestBuilderConfiguration;
using rs::testing::ReadGzipFile;
using tests::ReadFile;
using tests::WriteFile;
using Config = rs::RemoteData<RemoteConfigs>;

// Given both to the backend's settings and, through the fake environment in GameStart, to the
// request configuration, so the two sides hold the same secret.
constexpr const char* BackendSecret = "remote-config-test-secret";

// Reads from the source tree, so the tests use the shipped configuration assets directly and must
// not write there.
fs::path Assets() {
    return fs::path(QUENDLE_SOURCE_DIR) / "assets" / "configs";
}

// A read that fails marks the test as failed but does not stop it: the caller then goes on with a
// default-made T. The error text is only asked for when the expectation fails, because gtest skips
// the streamed message otherwise.
template <class T>
T ReadAsset(std::string_view key) {
    auto read = field_json::Read<T>(ReadFile(Assets() / (std::string(key) + ".json")));
    EXPECT_TRUE(read) << key << ": " << read.Error();
    return read ? std::move(read).Value() : T{};
}

// Fallback values chosen to be told apart from the served ones: the ad time-out is 30 here and 75
// in configs.json, the minimum level 4 here and 2 there. A test that reads 75 therefore knows the
// value did not come from here.
Config Defaults() {
    Config config;
    auto& configs = config.data.configs;
    configs.application = {3, 3, 1, 0};
    configs.applovinAds._inter_ads_timeout = {"inter_ads_timeout", 30};
    configs.applovinAds._ad_minimum_level = {"ad_minimum_level", 4};
    configs.appsflyer = {"com.quendle.magicsquares", ""};
    return config;
}

/// The real client, with every exchange kept.
class RecordingClient final : public engine::http::IHttpClient {
public:
    explicit RecordingClient(std::shared_ptr<engine::http::HttpClient> client)
        : _client(std::move(client)) {}

    // Forwards to the real client and records the exchange once it has ended, so the list is in
    // order of completion, and a request still under way is not in it.
    Task<HttpOutcome> Send(HttpClientRequest request, CancellationToken token) override {
        // The request is passed on as an lvalue, not moved, because it is still needed for the
        // record after the await.
        auto sending = _client->Send(request, token);
        HttpOutcome outcome = co_await std::move(sending);
        // The outcome is copied into the record and the original returned, so the caller gets the
        // full answer as well.
        exchanges.push_back({std::move(request), outcome});
        co_return outcome;
    }

    struct Exchange {
        HttpClientRequest request;
        HttpOutcome outcome;
    };
    // Grows with each completed exchange, so a reference to an element holds only until the next
    // one is added.
    std::vector<Exchange> exchanges;

private:
    std::shared_ptr<engine::http::HttpClient> _client;
};

/// One start of the game's backend services, wired as the game wires them.
class GameStart {
public:
    // Composes a container around the given client, storage and device. Two starts given the same
    // storage and device share what was saved between them, while the services themselves are new.
    // The container shares ownership of the client, so the client lives at least as long as this
    // object.
    GameStart(std::shared_ptr<engine::http::IHttpClient> client,
              std::shared_ptr<common::storage::IStorage> storage,
              std::shared_ptr<engine::device::IDeviceInfo> device, int port,
              rs::RemoteSegmentationSettings settings) {
        // Stands in for the process environment, so the secret and the port reach the
        // configuration without setting real variables that other tests could see.
        const std::map<std::string, std::string> environment = {
            {"QUENDLE_BACKEND_SECRET", BackendSecret},
            {"QUENDLE_BACKEND_PORT", std::to_string(port)}};
        auto configuration = std::make_shared<AuthorizedRequestBuilderConfiguration>(
            AuthorizedRequestBuilderConfiguration::Load(
                ReadFile(Assets() /
                         (std::string(AuthorizedRequestBuilderConfiguration::AssetKey) + ".json")),
                [&](const char* name) -> const char* {
                    // Answers as getenv does, with null for a name that is not set. The returned
                    // pointers point into the map above, which outlives the Load call.
                    const auto it = environment.find(name);
                    return it == environment.end() ? nullptr : it->second.c_str();
                }));
        container.Bind<logger::ILogger>().FromInstance(std::make_shared<tests::RecordingLogger>());
        container.Bind<engine::http::IHttpClient>().FromInstance(std::move(client));
        container.Bind<common::storage::IStorage>().FromInstance(std::move(storage));
        container.Bind<engine::device::IDeviceInfo>().FromInstance(std::move(device));
        container.Install<modules::service_http::installers::HttpServiceInstaller>();
        container
            .Install<modules::service_http_authorized::installers::AuthorizedHttpServiceInstaller>(
                configuration);
        container.Install<modules::user_service::installers::UserServiceInstaller>();
        // The login and remote configuration installers are passed in ready made, which lets the
        // caller decide the remote configuration settings.
        container.Install<ServicesInstaller>(
            modules::login_service::installers::QuendleLoginServiceInstaller(),
            rs::installers::RemoteSegmentationSettingsInstaller(std::move(settings)));
    }

    std::shared_ptr<rs::IRemoteSegmentationInitialization<Config>> Initialization() {
        return container.Resolve<rs::IRemoteSegmentationInitialization<Config>>();
    }
    std::shared_ptr<rs::IRemoteSegmentationConfigsService<Config>> Configs() {
        return container.Resolve<rs::IRemoteSegmentationConfigsService<Config>>();
    }

    engine::container::DiContainer container;
};

// Runs a backend and a client in one process. The recording client wraps the same HttpClient that
// Run polls, so a request sent by the services advances only while Run is looping. A test must set
// port from the started backend before it calls Start, as the member begins at 0.
class ServicesInstallerTest : public rs::testing::RemoteSegmentationTest {
protected:
    void SetUp() override {
        RemoteSegmentationTest::SetUp();
        spdlog::set_level(spdlog::level::warn);
        // Served as "configs": every value differs from the defaults, and a section the game
        // does not know rides along.
        WriteFile(backendFolder.Path() / "configs.json", R"({
            "application": {"livesPerLevel": 9, "boosterCount": 8, "boostersPerAds": 7,
                            "infinityBoosters": 6},
            "applovinAds": {"_inter_ads_timeout": {"key": "inter_ads_timeout", "default_value": 75},
                            "_ad_minimum_level": {"key": "ad_minimum_level", "default_value": 2}},
            "appsflyer": {"android_package_name": "com.example.other", "app_store_app_id": "id77"},
            "leaderboards": {"enabled": true, "sizes": [10, 50]}
        })");
        dev_backend::BackendSettings settings;
        settings.secret = BackendSecret;
        // The account database lies in this test's own temporary folder, so no account carries
        // over from another test.
        settings.databasePath = backendFolder.Path() / "accounts.sqlite3";
        settings.configsPath = backendFolder.Path() / "configs.json";
        backend = std::make_unique<dev_backend::DevBackendServer>(settings);
        backend->Start();
    }

    void TearDown() override {
        RemoteSegmentationTest::TearDown();
        // The client first: its kept-alive connection would hold the backend's stop.
        client.reset();
        // The recording client shares ownership of this object, so the real client and its
        // connection go away only when both pointers have been dropped.
        http.reset();
        backend.reset();
    }

    // Uses the current client and port members, so a test that replaces the client gets the new
    // one from its next call.
    std::unique_ptr<GameStart> Start() {
        return std::make_unique<GameStart>(
            client, storage, device, port,
            ReadAsset<rs::RemoteSegmentationSettings>(rs::RemoteSegmentationSettings::AssetKey));
    }

    /// Frames (the client polled each time, as the main loop does) until `task` completes.
    template <class T>
    decltype(auto) Run(Task<T>&& task) {
        // The limit is 20 seconds of real time, separate from the fixture's clock that Frame
        // drives, so a request that never ends fails the test instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            http->WaitForActivity(std::chrono::milliseconds(1));
            http->Poll();
            clock->Frame();
        }
        EXPECT_TRUE(task.IsCompleted()) << "the task did not end in time";
        return task.GetResult();
    }

    tests::TempFolder backendFolder;
    // Declared before device, whose initializer reads this folder's path; in the same way http
    // comes before the client that wraps it.
    tests::TempFolder dataFolder;
    std::unique_ptr<dev_backend::DevBackendServer> backend;
    int port = 0;
    std::shared_ptr<engine::http::HttpClient> http = std::make_shared<engine::http::HttpClient>();
    std::shared_ptr<RecordingClient> client = std::make_shared<RecordingClient>(http);
    std::shared_ptr<tests::MemoryStorage> storage = std::make_shared<tests::MemoryStorage>();
    std::shared_ptr<tests::FakeDevice> device =
        std::make_shared<tests::FakeDevice>(dataFolder.Path());
};

TEST_F(ServicesInstallerTest, RegistersTheRemoteConfigurationOnceUnderBothInterfaces) {
    port = backend->Port();
    auto game = Start();

    auto initialization = game->Initialization();
    auto configs = game->Configs();

    // Casting to void pointer gives the address of the complete object. The two interface pointers
    // have unrelated types and may point at different subobjects, so they could not be compared
    // directly.
    EXPECT_EQ(dynamic_cast<void*>(initialization.get()), dynamic_cast<void*>(configs.get()));
    EXPECT_EQ(game->container.Resolve<rs::LocalFileStorageService>(),
              game->container.Resolve<rs::LocalFileStorageService>());
    EXPECT_EQ(game->container.Resolve<rs::RemoteSegmentationSettings>()->ConfigRoute(),
              "api/configuration");
    EXPECT_NE(game->container.Resolve<modules::login_service::IQuendleLoginService>(), nullptr);
}

TEST_F(ServicesInstallerTest,
       TheBackendsConfigurationReachesTheGameAndIsUsedFromTheCacheNextStart) {
    port = backend->Port();
    // Kept outside the block so that the second start can compare the cache file with what the
    // first one received.
    std::string answer;
    {
        // Lives only in this block: its container holds the client too, so resetting the members
        // below would not destroy the client while this start existed.
        auto game = Start();
        ASSERT_TRUE(
            Run(game->container.Resolve<modules::login_service::IQuendleLoginService>()->Login(
                modules::login_service::LoginInfo("af-1", true), {})));
        Run(game->Initialization()->Initialize(Defaults()));

        EXPECT_TRUE(Run(game->Initialization()->Fetch({})));

        const Config& config = *game->Configs()->GetConfig();
        EXPECT_EQ(config.data.configs.application.livesPerLevel, 9);
        EXPECT_EQ(config.data.configs.application.infinityBoosters, 6);
        EXPECT_EQ(config.data.configs.applovinAds._inter_ads_timeout.default_value, 75);
        EXPECT_EQ(config.data.configs.applovinAds._ad_minimum_level.default_value, 2);
        EXPECT_EQ(config.data.configs.appsflyer.app_store_app_id, "id77");
        // Neither the defaults nor configs.json sets a user id, so a positive one has to come from
        // somewhere else than those two.
        EXPECT_GT(config.data.user.id, 0);
        // The fetch was the last request run, after the login, so it is the last exchange
        // recorded.
        const auto& fetch = client->exchanges.back();
        EXPECT_EQ(fetch.request.url,
                  "http://127.0.0.1:" + std::to_string(port) + "/magic-squares/api/configuration");
        answer = fetch.outcome.body;
        // Cached exactly as received: the whole envelope, "sig" and the unknown section too.
        EXPECT_EQ(ReadGzipFile(dataFolder.Path() / "remote_config_data.config"), answer);
        EXPECT_THAT(answer, ::testing::HasSubstr("\"leaderboards\""));
        EXPECT_THAT(answer, ::testing::HasSubstr("\"sig\""));
    }

    // The next start, with the backend down (a new client: the old one's kept-alive connection
    // would hold the backend's stop).
    client.reset();
    http.reset();
    backend->Stop();
    http = std::make_shared<engine::http::HttpClient>();
    client = std::make_shared<RecordingClient>(http);
    // The port member still names the stopped backend's port, and the storage and data folder are
    // those of the first start.
    auto game = Start();
    EXPECT_FALSE(Run(game->container.Resolve<modules::login_service::IQuendleLoginService>()->Login(
        modules::login_service::LoginInfo("af-1", false), {})));
    // The defaults passed in say 30 for the ad time-out, so the 75 expected below, before any
    // fetch in this start, shows that the cached answer takes precedence over them.
    Run(game->Initialization()->Initialize(Defaults()));

    const Config& config = *game->Configs()->GetConfig();
    EXPECT_EQ(config.data.configs.applovinAds._inter_ads_timeout.default_value, 75);
    EXPECT_EQ(config.data.configs.application.livesPerLevel, 9);
    EXPECT_FALSE(Run(game->Initialization()->Fetch({})));
    // Reads through the reference taken before the fetch, so a failed fetch that overwrote the
    // values in place would show here.
    EXPECT_EQ(config.data.configs.applovinAds._inter_ads_timeout.default_value, 75);
    // The failed fetch must also leave the cache file with the same content, ready for a later
    // start.
    EXPECT_EQ(ReadGzipFile(dataFolder.Path() / "remote_config_data.config"), answer);
    EXPECT_FALSE(client->exchanges.empty()) << "the fetch was tried";
}

}  // namespace
}  // namespace quendle::installers
