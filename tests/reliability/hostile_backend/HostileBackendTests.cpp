// The login and the configuration fetch against a backend that misbehaves in every way we could
// think of, through the real chain: HTTP client, HTTP service, authorized request service, then
// the login service and the remote segmentation service. Each must fail cleanly within its
// timeout, the process's memory must stay bounded (the client caps every body), and what the
// game plays on with (the user's token, the configuration) must be what it was before: the
// defaults or the cache.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "common/config_service/RemoteConfigs.h"
#include "engine/container/DiContainer.h"
#include "engine/http/HttpClient.h"
#include "modules/login_service/IQuendleLoginService.h"
#include "modules/login_service/installers/QuendleLoginServiceInstaller.h"
#include "modules/remote_segmentation/LocalFileStorageService.h"
#include "modules/remote_segmentation/RemoteData.h"
#include "modules/remote_segmentation/RemoteSegmentationService.h"
#include "modules/remote_segmentation/RemoteSegmentationSettings.h"
#include "modules/service_http/installers/HttpServiceInstaller.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilder.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilderConfiguration.h"
#include "modules/service_http_authorized/IAuthorizedHttpRequestService.h"
#include "modules/service_http_authorized/installers/AuthorizedHttpServiceInstaller.h"
#include "modules/user_service/IUserService.h"
#include "modules/user_service/installers/UserServiceInstaller.h"
#include "support/AsyncTestFixture.h"
#include "support/FakeDevice.h"
#include "support/Files.h"
#include "support/HostileAnswers.h"
#include "support/MemoryStorage.h"
#include "support/RawLoopbackServer.h"
#include "support/RemoteSegmentationTestSupport.h"
#include "support/TempFolder.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::reliability {
namespace {

namespace fs = std::filesystem;
using common::config_service::RemoteConfigs;
using Config = modules::remote_segmentation::RemoteData<RemoteConfigs>;
using ConfigService = modules::remote_segmentation::RemoteSegmentationService<Config>;
using testing::HostileAnswer;
using tests::RawLoopbackServer;

/// The defaults the game ships (assets/configs/DefaultRemoteConfigs.json).
Config ShippedDefaults() {
    const auto asset = nlohmann::ordered_json::parse(
        tests::ReadFile(fs::path(QUENDLE_SOURCE_DIR) / "assets/configs/DefaultRemoteConfigs.json"));
    Config config;
    auto read = utils::field_json::FromJson<RemoteConfigs>(asset.at("remoteConfigs"));
    EXPECT_TRUE(read) << read.Error();
    if (read) {
        config.data.configs = std::move(read).Value();
    }
    return config;
}

/// A cache an earlier start left: the defaults with a longer interstitial timeout.
Config EarlierFetch() {
    Config config = ShippedDefaults();
    config.data.configs.applovinAds._inter_ads_timeout.default_value = 77;
    config.data.user.id = 5;
    return config;
}

/// Kilobytes of the process's resident memory now ("VmRSS") or at its peak ("VmHWM").
long StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

/// Starts the peak ("VmHWM") over from the current resident size.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// One start of the game's backend services against the server on `port`, wired by the game's
/// installers over the real HTTP client (its default limits), with a remote configuration
/// service over `dataFolder`.
class BackendServices {
public:
    BackendServices(std::shared_ptr<engine::http::HttpClient> client, int port,
                    const fs::path& dataFolder) {
        const std::map<std::string, std::string> environment = {
            {"QUENDLE_BACKEND_SECRET", "hostile-test-secret"},
            {"QUENDLE_BACKEND_PORT", std::to_string(port)}};
        auto configuration = std::make_shared<
            modules::service_http_authorized::AuthorizedRequestBuilderConfiguration>(
            modules::service_http_authorized::AuthorizedRequestBuilderConfiguration::Load(
                tests::ReadFile(fs::path(QUENDLE_SOURCE_DIR) / "assets/configs" /
                                (std::string(modules::service_http_authorized::
                                                 AuthorizedRequestBuilderConfiguration::AssetKey) +
                                 ".json")),
                [&](const char* name) -> const char* {
                    const auto it = environment.find(name);
                    return it == environment.end() ? nullptr : it->second.c_str();
                }));
        container.Bind<engine::http::IHttpClient>().FromInstance(std::move(client));
        container.Bind<common::storage::IStorage>().FromInstance(storage);
        container.Bind<engine::device::IDeviceInfo>().FromInstance(
            std::make_shared<tests::FakeDevice>());
        container.Install<modules::service_http::installers::HttpServiceInstaller>();
        container
            .Install<modules::service_http_authorized::installers::AuthorizedHttpServiceInstaller>(
                configuration);
        container.Install<modules::user_service::installers::UserServiceInstaller>();
        container.Install<modules::login_service::installers::QuendleLoginServiceInstaller>();

        auto logger = modules::remote_segmentation::testing::MakeGateLogger();
        config = std::make_unique<ConfigService>(
            logger,
            container.Resolve<modules::service_http_authorized::IAuthorizedHttpRequestService>(),
            container.Resolve<modules::service_http_authorized::AuthorizedRequestBuilder>(),
            std::make_shared<modules::remote_segmentation::RemoteSegmentationSettings>(), User(),
            std::make_shared<modules::remote_segmentation::LocalFileStorageService>(
                logger, std::make_shared<tests::FakeDevice>(dataFolder)));
    }

    std::shared_ptr<modules::login_service::IQuendleLoginService> Login() {
        return container.Resolve<modules::login_service::IQuendleLoginService>();
    }
    std::shared_ptr<modules::user_service::IUserService> User() {
        return container.Resolve<modules::user_service::IUserService>();
    }

    std::shared_ptr<tests::MemoryStorage> storage = std::make_shared<tests::MemoryStorage>();
    engine::container::DiContainer container;
    std::unique_ptr<ConfigService> config;
};

class HostileBackendTest : public engine::async::testing::AsyncTest {
protected:
    void SetUp() override {
        AsyncTest::SetUp();
        spdlog::set_level(spdlog::level::off);
    }

    template <class T>
    bool RunFor(engine::async::Task<T>& task, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            client->WaitForActivity(std::chrono::milliseconds(2));
            client->Poll();
            clock->Frame();
        }
        return task.IsCompleted();
    }

    struct Result {
        bool loggedIn = true;
        bool fetched = true;
        std::string configAfter;
        double seconds = 0;
        long peakGrowthKb = 0;
    };

    /// One start against `answer`: a login and then a configuration fetch over a data folder
    /// whose cache holds `cached` (none when null), each given `limit` to end.
    Result Play(const HostileAnswer& answer, const Config* cached, std::chrono::seconds limit) {
        tests::TempFolder folder;
        if (cached != nullptr) {
            modules::remote_segmentation::LocalFileStorageService storage(
                modules::remote_segmentation::testing::MakeGateLogger(),
                std::make_shared<tests::FakeDevice>(folder.Path()));
            auto saving = storage.Save("remote_config_data", utils::field_json::Write(*cached));
            EXPECT_TRUE(RunFor(saving, std::chrono::seconds(10)));
        }
        Result result;
        const long before = StatusKb("VmRSS");
        ResetPeakMemory();
        const auto started = std::chrono::steady_clock::now();
        {
            RawLoopbackServer server(answer.behaviour);
            BackendServices services(client, server.Port(), folder.Path());

            auto login =
                services.Login()->Login(modules::login_service::LoginInfo("af-1", true), {});
            EXPECT_TRUE(RunFor(login, limit)) << "the login did not end";
            if (login.IsCompleted()) {
                result.loggedIn = login.GetResult();
            }
            EXPECT_FALSE(services.User()->Token().has_value());

            auto initializing = services.config->Initialize(ShippedDefaults());
            EXPECT_TRUE(RunFor(initializing, std::chrono::seconds(10)));
            auto fetch = services.config->Fetch({});
            EXPECT_TRUE(RunFor(fetch, limit)) << "the configuration fetch did not end";
            if (fetch.IsCompleted()) {
                result.fetched = fetch.GetResult();
            }
            if (const Config* now = services.config->GetConfig()) {
                result.configAfter = utils::field_json::Write(*now);
            }
            EXPECT_GE(server.Connections(), 2) << "the backend was not asked twice";
        }
        result.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        result.peakGrowthKb = StatusKb("VmHWM") - before;
        return result;
    }

    std::shared_ptr<engine::http::HttpClient> client = std::make_shared<engine::http::HttpClient>();
};

// Every answer fails the login and the fetch quickly; the game goes on with what it had: the
// shipped defaults on a first start, the cached configuration on a later one.
TEST_F(HostileBackendTest, EveryHostileAnswerFailsCleanlyAndTheGameKeepsItsConfiguration) {
    const Config defaults = ShippedDefaults();
    const Config cached = EarlierFetch();
    std::ostringstream table;
    for (const HostileAnswer& answer : testing::QuickHostileAnswers()) {
        for (const Config* cache : {static_cast<const Config*>(nullptr), &cached}) {
            const std::string name =
                std::string(answer.name) + (cache ? ", with a cache" : ", first start");
            SCOPED_TRACE(name);
            const Result result = Play(answer, cache, std::chrono::seconds(20));
            EXPECT_FALSE(result.loggedIn);
            EXPECT_EQ(result.fetched, answer.fetchSucceeds);
            EXPECT_EQ(result.configAfter, utils::field_json::Write(cache ? cached : defaults));
            // The client holds at most one capped body (1 MiB) at a time, decoded or not; a
            // body read whole into memory would show here as tens of megabytes.
            EXPECT_LT(result.peakGrowthKb, 24 * 1024);
            table << "  " << name << ": " << result.seconds << " s, peak +"
                  << result.peakGrowthKb / 1024 << " MiB\n";
        }
    }
    std::cout << "hostile answers (login then configuration fetch):\n" << table.str();
}

// A body that never stops coming, but never stalls either, is ended by each request's own
// timeout (60 s): the login and the fetch each wait for it once, without a retry.
TEST_F(HostileBackendTest, ATricklingAnswerEndsAtTheRequestTimeout) {
    const Config cached = EarlierFetch();
    const Result result = Play(testing::Trickle(), &cached, std::chrono::seconds(90));
    EXPECT_FALSE(result.loggedIn);
    EXPECT_FALSE(result.fetched);
    EXPECT_EQ(result.configAfter, utils::field_json::Write(cached));
    EXPECT_LT(result.peakGrowthKb, 24 * 1024);
    std::cout << "trickle: " << result.seconds << " s, peak +" << result.peakGrowthKb / 1024
              << " MiB\n";
}

}  // namespace
}  // namespace quendle::reliability
