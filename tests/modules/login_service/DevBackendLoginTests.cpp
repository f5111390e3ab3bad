// The login and the signed requests against the development backend, started in-process on a
// free 127.0.0.1 port, wired by the real installers over the real HTTP client.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/storage/IStorage.h"
#include "dev_backend/DevBackendServer.h"
#include "engine/container/DiContainer.h"
#include "engine/device/IDeviceInfo.h"
#include "engine/http/HttpClient.h"
#include "engine/http/IHttpClient.h"
#include "modules/login_service/IQuendleLoginService.h"
#include "modules/login_service/LoginResponseData.h"
#include "modules/login_service/installers/QuendleLoginServiceInstaller.h"
#include "modules/service_http/installers/HttpServiceInstaller.h"
#include "modules/service_http_authorized/AuthorizedHttpRequestData.h"
#include "modules/service_http_authorized/AuthorizedRequest.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilder.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilderConfiguration.h"
#include "modules/service_http_authorized/IAuthorizedHttpRequestService.h"
#include "modules/service_http_authorized/installers/AuthorizedHttpServiceInstaller.h"
#include "modules/user_service/IUserService.h"
#include "modules/user_service/installers/UserServiceInstaller.h"
#include "support/AsyncTestFixture.h"
#include "support/FakeDevice.h"
#include "support/Files.h"
#include "support/HttpTestLoop.h"
#include "support/MemoryStorage.h"
#include "support/TempFolder.h"

namespace quendle::modules::login_service {
namespace {

using engine::async::CancellationToken;
using engine::async::Task;
using engine::http::HttpClientRequest;
using engine::http::HttpOutcome;
using service_http::ErrorType;
using service_http::HttpResponse;
using service_http::testing::RunUntilCompleted;
using service_http_authorized::AuthorizedHttpRequestData;
using service_http_authorized::AuthorizedRequest;
using service_http_authorized::AuthorizedRequestBuilder;
using service_http_authorized::AuthorizedRequestBuilderConfiguration;
using service_http_authorized::IAuthorizedHttpRequestService;

// SetUp gives this secret to the backend and Start gives it to the game by default, so signatures
// match unless a test passes another one.
constexpr const char* BackendSecret = "dev-backend-test-secret";

/// The real client, with every exchange kept for the test to look at.
class RecordingClient final : public engine::http::IHttpClient {
public:
    struct Exchange {
        HttpClientRequest request;
        HttpOutcome outcome;
    };

    explicit RecordingClient(std::shared_ptr<engine::http::HttpClient> client)
        : _client(std::move(client)) {}

    // The request goes to the real client as a copy so that the original can be kept afterwards.
    // An exchange is recorded once its outcome is there, so the indexes follow the order of
    // completion, and a send that ends in an exception leaves no entry.
    Task<HttpOutcome> Send(HttpClientRequest request, CancellationToken token) override {
        HttpOutcome outcome = co_await _client->Send(request, token);
        exchanges.push_back({std::move(request), outcome});
        co_return outcome;
    }

    // Parses the JSON body of one exchange and returns its "request_data" member. A wrong index or
    // a missing member throws, which fails the test instead of giving an empty value.
    nlohmann::ordered_json RequestData(std::size_t index) const {
        return nlohmann::ordered_json::parse(exchanges.at(index).request.body).at("request_data");
    }
    std::string Header(std::size_t index, const std::string& name) const {
        for (const auto& [key, value] : exchanges.at(index).request.headers) {
            if (key == name) {
                return value;
            }
        }
        // The marker tells a header that was not sent from one sent with an empty value, as the
        // token header is at login. Names are compared exactly, including case.
        return "<none>";
    }

    std::vector<Exchange> exchanges;

private:
    std::shared_ptr<engine::http::HttpClient> _client;
};

// The file name is built from the configuration's own asset key, so the test loads the asset by
// the name the game's code defines.
std::string ReadAsset() {
    return tests::ReadFile(
        std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets" / "configs" /
        (std::string(AuthorizedRequestBuilderConfiguration::AssetKey) + ".json"));
}

/// One start of the game's backend services: a container wired by the installers, with the
/// game's configuration asset and the settings it names.
class GameStart {
public:
    GameStart(std::shared_ptr<RecordingClient> client,
              std::shared_ptr<common::storage::IStorage> storage,
              std::shared_ptr<engine::device::IDeviceInfo> device, int port, std::string secret) {
        const std::string portText = std::to_string(port);
        // Stands in for the process environment, so the tests neither read nor change real
        // variables. The lookup below returns pointers into this map, which are valid while the
        // constructor runs and so cover the Load call.
        const std::map<std::string, std::string> environment = {{"QUENDLE_BACKEND_SECRET", secret},
                                                                {"QUENDLE_BACKEND_PORT", portText}};
        auto configuration = std::make_shared<AuthorizedRequestBuilderConfiguration>(
            AuthorizedRequestBuilderConfiguration::Load(
                ReadAsset(), [&](const char* name) -> const char* {
                    const auto it = environment.find(name);
                    return it == environment.end() ? nullptr : it->second.c_str();
                }));
        // Client, storage and device come from the caller, so two starts can share them while each
        // has a container of its own. That is how a restart of the game is played through.
        container.Bind<engine::http::IHttpClient>().FromInstance(std::move(client));
        container.Bind<common::storage::IStorage>().FromInstance(std::move(storage));
        container.Bind<engine::device::IDeviceInfo>().FromInstance(std::move(device));
        container.Install<service_http::installers::HttpServiceInstaller>();
        container.Install<service_http_authorized::installers::AuthorizedHttpServiceInstaller>(
            configuration);
        container.Install<user_service::installers::UserServiceInstaller>();
        container.Install<installers::QuendleLoginServiceInstaller>();
    }

    std::shared_ptr<IQuendleLoginService> Login() {
        return container.Resolve<IQuendleLoginService>();
    }
    std::shared_ptr<user_service::IUserService> User() {
        return container.Resolve<user_service::IUserService>();
    }

    /// A configuration fetch with the user service's current token.
    Task<HttpResponse<nlohmann::ordered_json>> FetchConfiguration() {
        // The data is built anew in each call, so a login or a Flush between two fetches changes
        // the token that goes out.
        AuthorizedHttpRequestData<AuthorizedRequest> data(*User());
        data.AddRoute("api/configuration").AddContent(AuthorizedRequest{});
        // The function is no coroutine: it builds the request at once and hands back the service's
        // task, which the caller has to drive to its end.
        return container.Resolve<IAuthorizedHttpRequestService>()->Request<nlohmann::ordered_json>(
            container.Resolve<AuthorizedRequestBuilder>()->Build(data), {});
    }

    engine::container::DiContainer container;
};

class DevBackendLoginTest : public engine::async::testing::AsyncTest {
protected:
    // Brings up a backend for each test, with its account database in the test's own temporary
    // folder, so no accounts carry over. The configurations come from the file the development
    // backend itself uses.
    void SetUp() override {
        AsyncTest::SetUp();
        spdlog::set_level(spdlog::level::warn);
        dev_backend::BackendSettings settings;
        settings.secret = BackendSecret;
        settings.databasePath = _folder.Path() / "accounts.sqlite3";
        settings.configsPath =
            std::filesystem::path(QUENDLE_SOURCE_DIR) / "apps/dev_backend/configs.json";
        backend = std::make_unique<dev_backend::DevBackendServer>(settings);
        // The backend must be running before a GameStart is made, since Start asks it for its
        // port.
        backend->Start();
    }

    void TearDown() override {
        AsyncTest::TearDown();
        // The client first: its kept-alive connection would hold the backend's stop.
        client.reset();
        // The recording client owns the HTTP client too, so the connection is released only when
        // both pointers are gone. The GameStart objects that share them are locals of the test
        // body and have ended by now.
        http.reset();
        backend.reset();
    }

    // Makes one run of the game against the running backend. Calling it twice in a test gives two
    // runs with the same storage and device, as after a restart.
    std::unique_ptr<GameStart> Start(std::string secret = BackendSecret) {
        return std::make_unique<GameStart>(client, storage, device, backend->Port(),
                                           std::move(secret));
    }

    // Drives the HTTP client and the test clock until the task is complete, then returns its
    // result. Without this nothing would move the task on, since the tests have no other loop.
    template <class T>
    T Run(Task<T> task) {
        RunUntilCompleted(task, *http, *clock);
        return task.GetResult();
    }

    std::unique_ptr<dev_backend::DevBackendServer> backend;
    std::shared_ptr<engine::http::HttpClient> http = std::make_shared<engine::http::HttpClient>();
    // This initializer uses http, so http has to stay declared above it.
    std::shared_ptr<RecordingClient> client = std::make_shared<RecordingClient>(http);
    // Kept in the fixture and not in GameStart, so that what the first start saves is there for
    // the second.
    std::shared_ptr<tests::MemoryStorage> storage = std::make_shared<tests::MemoryStorage>();
    std::shared_ptr<tests::FakeDevice> device = std::make_shared<tests::FakeDevice>();

private:
    // Members are destroyed after TearDown, so the folder with the database outlives the backend
    // that has it open.
    tests::TempFolder _folder;
};

// Follows one token through its life: the login stores it, the configuration request sends it,
// Flush drops it, and the same request is then refused.
TEST_F(DevBackendLoginTest,
       ADeviceLoginStoresTheTokenAndTheAccountsAndTheTokenOpensTheConfiguration) {
    auto game = Start();
    ASSERT_TRUE(Run(game->Login()->Login(LoginInfo("af-1", true), {})));

    const auto user = game->User();
    ASSERT_TRUE(user->Token().has_value());
    EXPECT_FALSE(user->Token()->empty());
    ASSERT_TRUE(user->Accounts().has_value());
    ASSERT_EQ(user->Accounts()->size(), 1u);
    // The backend gives out the id, so the test asks just for a positive number and not for a
    // certain value.
    EXPECT_GT(user->DefaultAccount()->userId, 0);
    EXPECT_EQ(user->DefaultAccount()->platform, "Linux");

    const auto& login = client->exchanges.at(0);
    // The port differs from run to run, so the expected address is put together from the one the
    // backend reports.
    EXPECT_EQ(login.request.url, "http://127.0.0.1:" + std::to_string(backend->Port()) +
                                     "/magic-squares/api/secure/login/device");
    // No token exists yet at login; the header is sent all the same, with an empty value.
    EXPECT_EQ(client->Header(0, "X-API-KEY"), "");
    EXPECT_EQ(client->RequestData(0)["is_old"], false);
    EXPECT_EQ(client->RequestData(0)["facebook_access_token"], "");

    const auto configuration = Run(game->FetchConfiguration());
    ASSERT_EQ(configuration.ErrorType(), ErrorType::None) << configuration.ErrorMessage();
    EXPECT_TRUE(configuration.Response().contains("configs"));
    // Exchange 0 was the login and exchange 1 is the configuration fetch, which carries the token
    // the login stored.
    EXPECT_EQ(client->Header(1, "X-API-KEY"), *user->Token());
    // The backend answered gzip-encoded; the service read the decoded text.
    const std::string* encoding = client->exchanges.at(1).outcome.Header("Content-Encoding");
    // The lookup gives a pointer, null when the header is missing, so this check has to stop the
    // test before the pointer is read.
    ASSERT_NE(encoding, nullptr);
    EXPECT_EQ(*encoding, "gzip");

    // Flush takes the stored token away without a request to the backend, so the next fetch goes
    // out without one.
    game->Login()->Flush();
    const auto withoutToken = Run(game->FetchConfiguration());
    // A refusal by the server comes back as a response with an error type, the server's code and
    // its message, not as an exception.
    EXPECT_EQ(withoutToken.ErrorType(), ErrorType::WebRequestError);
    EXPECT_EQ(withoutToken.ErrorCode(), "ApiJwtException");
    EXPECT_EQ(withoutToken.ErrorMessage(), "The request carries no token");
}

TEST_F(DevBackendLoginTest, TheNextStartSendsTheSameInstallDateAndIsOld) {
    // The lambda runs at once and ends the first start before the second begins; just the account
    // id is carried out. It uses EXPECT because the ASSERT macros return without a value and
    // cannot be used in a function that returns an int.
    const int firstAccount = [&] {
        auto game = Start();
        EXPECT_TRUE(Run(game->Login()->Login(LoginInfo("af-1", true), {})));
        return game->User()->DefaultAccount()->userId;
    }();
    // A new container on the old storage: what the second run knows of the first can come only
    // from what was saved.
    auto game = Start();
    ASSERT_TRUE(Run(game->Login()->Login(LoginInfo("af-1", false), {})));

    // Each start sends one login and nothing else, so index 0 is the first start and index 1 the
    // second.
    ASSERT_EQ(client->exchanges.size(), 2u);
    // The install date is compared with the one sent before, not with a fixed value. If it were
    // made anew at each start, the two could differ.
    EXPECT_EQ(client->RequestData(1)["install_date"], client->RequestData(0)["install_date"]);
    EXPECT_EQ(client->RequestData(0)["is_old"], false);
    EXPECT_EQ(client->RequestData(1)["is_old"], true);
    // The backend knows the device again and answers with the same account instead of making a
    // second one.
    EXPECT_EQ(game->User()->DefaultAccount()->userId, firstAccount);
}

TEST_F(DevBackendLoginTest, AWrongSecretIsRefusedWithTheServersSignatureError) {
    // Just the game gets this secret; the backend keeps its own, so the signature it works out for
    // the same data is a different one.
    auto game = Start("not-the-backends-secret");
    // A refused login gives false and stores no token. The reason does not come out of this call,
    // which is why the test goes on with a request of its own.
    EXPECT_FALSE(Run(game->Login()->Login(LoginInfo("af-1", true), {})));
    EXPECT_FALSE(game->User()->Token().has_value());

    AuthorizedHttpRequestData<AuthorizedRequest> data(*game->User());
    // The same route as the login, called directly, so that the full response with the server's
    // error can be read.
    data.AddRoute("api/secure/login/device").AddContent(AuthorizedRequest{});
    const auto response =
        Run(game->container.Resolve<IAuthorizedHttpRequestService>()->Request<LoginResponseData>(
            game->container.Resolve<AuthorizedRequestBuilder>()->Build(data), {}));
    EXPECT_EQ(response.ErrorType(), ErrorType::WebRequestError);
    EXPECT_EQ(response.ErrorMessage(), "The signature does not match the request data");
    EXPECT_EQ(response.ErrorCode(), "ApiSigException");
}

// No login has taken place, so there has been no token at all. The answer is the same as after a
// Flush, so both states look alike to the backend.
TEST_F(DevBackendLoginTest, TheConfigurationRouteRefusesARequestWithoutToken) {
    auto game = Start();
    const auto response = Run(game->FetchConfiguration());
    EXPECT_EQ(response.ErrorType(), ErrorType::WebRequestError);
    EXPECT_EQ(response.ErrorMessage(), "The request carries no token");
    EXPECT_EQ(response.ErrorCode(), "ApiJwtException");
}

}  // namespace
}  // namespace quendle::modules::login_service
