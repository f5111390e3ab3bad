// After a device login, a social login and a configuration fetch with every log line of the
// backend traffic written (the request logger that shipped builds leave out is put in), neither
// the access token, nor the signing secret, nor the social network's token appears in the log
// file, on standard output or error, or in any file of the data folder: not as they are, not in
// base64, not URL-encoded.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/config_service/RemoteConfigs.h"
#include "engine/container/DiContainer.h"
#include "engine/http/HttpClient.h"
#include "logger/managers/LogManager.h"
#include "modules/login_service/IQuendleLoginService.h"
#include "modules/login_service/IQuendleSocialLoginService.h"
#include "modules/login_service/installers/QuendleLoginServiceInstaller.h"
#include "modules/remote_segmentation/LocalFileStorageService.h"
#include "modules/remote_segmentation/RemoteData.h"
#include "modules/remote_segmentation/RemoteSegmentationLogger.h"
#include "modules/remote_segmentation/RemoteSegmentationService.h"
#include "modules/service_http/DefaultRequestBuilder.h"
#include "modules/service_http/HttpService.h"
#include "modules/service_http/LoggerHttpServiceDecorator.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilder.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilderConfiguration.h"
#include "modules/service_http_authorized/IAuthorizedHttpRequestService.h"
#include "modules/service_http_authorized/installers/AuthorizedHttpServiceInstaller.h"
#include "modules/user_service/IUserService.h"
#include "modules/user_service/installers/UserServiceInstaller.h"
#include "support/AsyncTestFixture.h"
#include "support/FakeDevice.h"
#include "support/Files.h"
#include "support/GameRun.h"
#include "support/HostileAnswers.h"
#include "support/MemoryStorage.h"
#include "support/RawLoopbackServer.h"
#include "support/RemoteSegmentationTestSupport.h"
#include "support/TempFolder.h"
#include "utils/gzip/Gzip.h"

namespace quendle::reliability {
namespace {

namespace fs = std::filesystem;
using Config = modules::remote_segmentation::RemoteData<common::config_service::RemoteConfigs>;

// Marker values with characters that base64 and URL encoding both change.
const std::string AccessToken = "tok+Acc3ss/Marker=71f0";
const std::string SigningSecret = "sec+S1gning/Marker=a93c";
const std::string SocialToken = "soc+S0cial/Marker=5be2";

std::string Base64(const std::string& bytes) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned n = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int shift : {18, 12, 6, 0}) {
            out += alphabet[(n >> shift) & 63];
        }
    }
    return out;  // the whole groups only: what any longer encoding holds at this alignment
}

std::string UrlEncoded(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' ||
            c == '~') {
            out += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            out += escaped;
        }
    }
    return out;
}

/// Every form in which a secret could leak: as it is, URL-encoded (upper or lower case hex, as
/// a form would write a space), and base64 at each of the three alignments inside a longer text.
std::vector<std::string> Forms(const std::string& secret) {
    std::vector<std::string> forms = {secret, UrlEncoded(secret)};
    std::string lower = UrlEncoded(secret);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    forms.push_back(lower);
    for (std::size_t skip = 0; skip < 3; ++skip) {
        forms.push_back(Base64(secret.substr(skip)));
    }
    return forms;
}

/// Where `text` shows one of the secrets: "the access token (base64)" and the like.
std::vector<std::string> Leaks(const std::string& where, const std::string& text) {
    std::vector<std::string> found;
    const std::vector<std::pair<std::string, std::string>> secrets = {
        {"the access token", AccessToken},
        {"the signing secret", SigningSecret},
        {"the social token", SocialToken}};
    for (const auto& [name, secret] : secrets) {
        for (const std::string& form : Forms(secret)) {
            if (text.find(form) != std::string::npos) {
                found.push_back(where + " holds " + name + " as \"" + form + "\"");
            }
        }
    }
    return found;
}

/// Sends file descriptor `fd` (stdout or stderr) to a file until destroyed.
class Capture {
public:
    Capture(int fd, fs::path file) : _fd(fd), _file(std::move(file)) {
        std::fflush(nullptr);
        _saved = ::dup(fd);
        const int out = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, fd);
        ::close(out);
    }
    ~Capture() { Stop(); }
    void Stop() {
        if (_saved >= 0) {
            std::fflush(nullptr);
            ::dup2(_saved, _fd);
            ::close(_saved);
            _saved = -1;
        }
    }

private:
    int _fd;
    fs::path _file;
    int _saved = -1;
};

class SecretsTest : public engine::async::testing::AsyncTest {
protected:
    template <class T>
    T Run(engine::async::Task<T>& task) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            client->WaitForActivity(std::chrono::milliseconds(2));
            client->Poll();
            clock->Frame();
        }
        EXPECT_TRUE(task.IsCompleted());
        return task.GetResult();
    }

    std::shared_ptr<engine::http::HttpClient> client = std::make_shared<engine::http::HttpClient>();
};

TEST_F(SecretsTest, NoSecretReachesTheLogsTheConsoleOrTheDataFolder) {
    tests::TempFolder folder;
    const fs::path data = folder.Path() / "data";
    fs::create_directories(data);
    Capture out(STDOUT_FILENO, folder.Path() / "stdout.txt");
    Capture err(STDERR_FILENO, folder.Path() / "stderr.txt");
    logger::managers::LogManager::Initialize(data);

    // The backend: the logins get an answer with the access token, the configuration request
    // a configuration.
    tests::RawLoopbackServer backend([](int fd, const std::atomic<bool>&) {
        const std::string& request = tests::RawLoopbackServer::CurrentRequest();
        if (request.find("/login/") != std::string::npos) {
            testing::Answer(fd, testing::Envelope(R"({"token":")" + AccessToken +
                                                  R"(","accounts":[{"id":7,"name":"p"}]})"));
        } else {
            testing::Answer(fd,
                            testing::Envelope(R"({"configs":{"application":{"livesPerLevel":5}},)"
                                              R"("user":{"id":7},"abTests":{"id":[1]}})"));
        }
    });
    {
        const std::map<std::string, std::string> environment = {
            {"QUENDLE_BACKEND_SECRET", SigningSecret},
            {"QUENDLE_BACKEND_PORT", std::to_string(backend.Port())}};
        auto configuration = std::make_shared<
            modules::service_http_authorized::AuthorizedRequestBuilderConfiguration>(
            modules::service_http_authorized::AuthorizedRequestBuilderConfiguration::Load(
                tests::ReadFile(fs::path(QUENDLE_SOURCE_DIR) /
                                "assets/configs/AuthorizedRequestBuilderConfiguration.json"),
                [&](const char* name) -> const char* {
                    const auto it = environment.find(name);
                    return it == environment.end() ? nullptr : it->second.c_str();
                }));
        engine::container::DiContainer container;
        auto storage = std::make_shared<tests::MemoryStorage>();
        container.Bind<engine::http::IHttpClient>().FromInstance(client);
        container.Bind<common::storage::IStorage>().FromInstance(storage);
        container.Bind<engine::device::IDeviceInfo>().FromInstance(
            std::make_shared<tests::FakeDevice>(data));
        // The request logger, as a build with verbose HTTP logging binds it.
        container.Bind<modules::service_http::IHttpRequestService>().FromInstance(
            std::make_shared<modules::service_http::LoggerHttpServiceDecorator>(
                std::make_shared<modules::service_http::HttpService>(client),
                logger::managers::LogManager::GetLogger(
                    "quendle::modules::service_http::LoggerHttpServiceDecorator")));
        container.Bind<modules::service_http::DefaultRequestBuilder>().AsSingle();
        container
            .Install<modules::service_http_authorized::installers::AuthorizedHttpServiceInstaller>(
                configuration);
        container.Install<modules::user_service::installers::UserServiceInstaller>();
        container.Install<modules::login_service::installers::QuendleLoginServiceInstaller>();

        auto login = container.Resolve<modules::login_service::IQuendleLoginService>()->Login(
            modules::login_service::LoginInfo("af-1", true), {});
        EXPECT_TRUE(Run(login));
        auto social =
            container.Resolve<modules::login_service::IQuendleSocialLoginService>()->Login(
                modules::login_service::SocialLoginInfo("af-1", false, SocialToken), {});
        EXPECT_TRUE(Run(social));
        const auto user = container.Resolve<modules::user_service::IUserService>();
        ASSERT_EQ(user->Token().value_or(""), AccessToken);

        auto remoteLogger =
            std::make_shared<modules::remote_segmentation::RemoteSegmentationLogger>(
                logger::managers::LogManager::GetLogger("RemoteSegmentation"),
                std::make_shared<modules::remote_segmentation::RemoteSegmentationSettings>());
        modules::remote_segmentation::RemoteSegmentationService<Config> remote(
            remoteLogger,
            container.Resolve<modules::service_http_authorized::IAuthorizedHttpRequestService>(),
            container.Resolve<modules::service_http_authorized::AuthorizedRequestBuilder>(),
            std::make_shared<modules::remote_segmentation::RemoteSegmentationSettings>(), user,
            std::make_shared<modules::remote_segmentation::LocalFileStorageService>(
                remoteLogger, std::make_shared<tests::FakeDevice>(data)));
        auto initializing = remote.Initialize(Config{});
        Run(initializing);
        auto fetch = remote.Fetch({});
        EXPECT_TRUE(Run(fetch));
    }
    logger::managers::LogManager::OnApplicationQuit();
    out.Stop();
    err.Stop();

    // The secrets did travel: the social token and the signature in the bodies, the access
    // token in the configuration request's header. (The secret itself never leaves: only the
    // signature made with it.)
    const auto requests = backend.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_THAT(requests[1], ::testing::HasSubstr(SocialToken));
    EXPECT_THAT(requests[2], ::testing::HasSubstr(AccessToken));
    const std::string log = tests::ReadFile(data / "Current.log");
    EXPECT_THAT(log, ::testing::HasSubstr("Request"))
        << "the request logger wrote nothing: the check would prove nothing";

    std::vector<std::string> leaks;
    for (const char* file : {"stdout.txt", "stderr.txt"}) {
        const auto found = Leaks(file, tests::ReadFile(folder.Path() / file));
        leaks.insert(leaks.end(), found.begin(), found.end());
    }
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::string bytes = tests::ReadFile(entry.path());
        // The configuration cache is gzip: look at what it holds.
        if (auto unpacked = utils::gzip::Gzip::Decompress(bytes, 16 * 1024 * 1024)) {
            bytes += std::move(unpacked).Data();
        }
        const auto found = Leaks(fs::relative(entry.path(), data).string(), bytes);
        leaks.insert(leaks.end(), found.begin(), found.end());
    }
    EXPECT_THAT(leaks, ::testing::IsEmpty());
}

/// Every leak in the files of `folder` (recursively; gzip files also as what they hold), named
/// relative to `folder`.
std::vector<std::string> LeaksInFolder(const fs::path& folder) {
    std::vector<std::string> leaks;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::string bytes = tests::ReadFile(entry.path());
        if (auto unpacked = utils::gzip::Gzip::Decompress(bytes, 16 * 1024 * 1024)) {
            bytes += std::move(unpacked).Data();
        }
        const auto found = Leaks(fs::relative(entry.path(), folder).string(), bytes);
        leaks.insert(leaks.end(), found.begin(), found.end());
    }
    return leaks;
}

// The real game: a first start against a backend of the test's own that accepts the login with
// the marker token and answers the configuration, the first level played. Its log (at its
// lowest level), its standard output and error, and every file of its data folder (the SDK
// stand-ins' records included) hold none of the secrets.
TEST(GameSecrets, AFullRunOfTheGameLeavesNoSecretAnywhere) {
    tests::TempFolder folder;
    const fs::path data = folder.Path() / "data";
    const fs::path scriptFile = folder.Path() / "run.script";
    const fs::path outputFile = folder.Path() / "run.out";
    tests::RawLoopbackServer backend([](int fd, const std::atomic<bool>&) {
        const std::string& request = tests::RawLoopbackServer::CurrentRequest();
        if (request.find("/login/") != std::string::npos) {
            testing::Answer(fd, testing::Envelope(R"({"token":")" + AccessToken +
                                                  R"(","accounts":[{"id":7,"name":"p"}]})"));
        } else {
            testing::Answer(fd,
                            testing::Envelope(R"({"configs":{"application":{"livesPerLevel":5}},)"
                                              R"("user":{"id":7},"abTests":{"id":[1]}})"));
        }
    });
    const auto levels = main::testing::ShippedLevels();
    tests::WriteFile(scriptFile, main::testing::AnswerConsent() +
                                     main::testing::PlayLevel(levels[0], 0, 1, true) +
                                     main::testing::NextLevel(1) + "quit\n");
    const std::string game = std::string(QUENDLE_BINARY_DIR) + "/apps/magic_squares/magic-squares";
    const std::string port = std::to_string(backend.Port());
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::setenv("QUENDLE_BACKEND_SECRET", SigningSecret.c_str(), 1);
        ::setenv("QUENDLE_BACKEND_PORT", port.c_str(), 1);
        ::execl(game.c_str(), game.c_str(), "--headless", "--window", "216x384", "--data-dir",
                data.c_str(), "--script", scriptFile.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string output = tests::ReadFile(outputFile);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

    // The run did use the secrets: it logged in, and the token went with the configuration
    // request.
    const std::string log = tests::ReadFile(data / "Current.log");
    EXPECT_THAT(log, ::testing::HasSubstr("Logged in to the backend"));
    EXPECT_THAT(log, ::testing::HasSubstr("The remote configuration was fetched from the backend"));
    const auto requests = backend.Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_THAT(requests.back(), ::testing::HasSubstr(AccessToken));

    std::vector<std::string> leaks = Leaks("the game's output", output);
    const auto inData = LeaksInFolder(data);
    leaks.insert(leaks.end(), inData.begin(), inData.end());
    EXPECT_THAT(leaks, ::testing::IsEmpty());
}

}  // namespace
}  // namespace quendle::reliability
