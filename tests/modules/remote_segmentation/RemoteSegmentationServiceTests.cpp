/*
 * Checks the remote configuration from start to fetch: Initialize() makes the live object from the
 * defaults and a cached answer, and Fetch() lays the backend's answer over it and caches that
 * answer for the next start. Initialize() has to come first, and the object it makes stays the
 * same one afterwards. Only the backend is scripted; the storage works on real files in a
 * temporary folder. The tests compare whole configurations as JSON text and follow the events, the
 * log and the cache file alongside.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/config_service/RemoteConfigs.h"
#include "engine/async/CancellationSource.h"
#include "engine/type_name/EnumName.h"
#include "modules/remote_segmentation/ConfigUpdateResult.h"
#include "modules/remote_segmentation/LocalFileStorageService.h"
#include "modules/remote_segmentation/RemoteData.h"
#include "modules/remote_segmentation/RemoteSegmentationService.h"
#include "modules/remote_segmentation/RemoteSegmentationSettings.h"
#include "modules/service_http/ErrorType.h"
#include "modules/service_http/HttpResponse.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilder.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilderConfiguration.h"
#include "modules/service_http_authorized/EnvironmentConfiguration.h"
#include "modules/service_http_authorized/IAuthorizedHttpRequestService.h"
#include "modules/user_service/UserService.h"
#include "support/FakeDevice.h"
#include "support/Files.h"
#include "support/RecordingLogger.h"
#include "support/RemoteSegmentationTestSupport.h"
#include "support/TempFolder.h"
#include "utils/field_json/FieldJson.h"
#include "utils/gzip/Gzip.h"

namespace quendle::modules::remote_segmentation {
namespace {

namespace field_json = utils::field_json;
using common::config_service::RemoteConfigs;
using engine::async::CancellationToken;
using engine::async::Task;
using service_http::ErrorType;
using service_http::HttpRequest;
using service_http::HttpResponse;
using service_http::ResponseReader;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ReadGzipFile;
using ::testing::StartsWith;
using tests::ReadFile;
using tests::TempFolder;
using tests::WriteFile;
using utils::gzip::Gzip;
using Config = RemoteData<RemoteConfigs>;
using Service = RemoteSegmentationService<Config>;

// The size limit for an answer: the tests below accept a text of exactly this many bytes and
// refuse longer ones, from the backend and from the cache alike.
constexpr std::size_t MiB = 1024 * 1024;

// What the game passes to Initialize(). The timeout is 30 here and 90 in the scripted answer, so a
// test can tell which of the two a value came from.
Config Defaults() {
    Config config;
    auto& configs = config.data.configs;
    configs.application = {3, 3, 1, 0};
    configs.applovinAds._inter_ads_timeout = {"inter_ads_timeout", 30};
    configs.applovinAds._ad_minimum_level = {"ad_minimum_level", 4};
    configs.appsflyer = {"com.quendle.magicsquares", ""};
    return config;
}

// Comparing the written form covers all written members at once and gives a readable difference on
// failure. It is also the text the cache holds when the defaults are stored.
std::string Text(const Config& config) {
    return field_json::Write(config);
}

/// An answer of the backend: a failure of some type, or a 200 with a body (none when absent).
struct Answer {
    static Answer Failure(ErrorType type) { return Answer{type, std::nullopt}; }
    // An empty string is still a body here, unlike EmptyBody(), where there is none. The table of
    // starts runs both.
    static Answer Body(std::string body) { return Answer{ErrorType::None, std::move(body)}; }
    static Answer EmptyBody() { return Answer{ErrorType::None, std::nullopt}; }

    ErrorType type;
    std::optional<std::string> body;
};

/// Answers each request with the next scripted answer (unreachable when none is left) and
/// keeps what it was asked.
class ScriptedBackend final : public service_http_authorized::IAuthorizedHttpRequestService {
public:
    using IHttpRequestService::Request;
    // Passes the body on as plain text without calling the reader, so making sense of it is left
    // to the service under test. What the reader asked for is only recorded.
    Task<HttpResponse<std::any>> Request(HttpRequest httpRequest, const ResponseReader& reader,
                                         CancellationToken token) override {
        requests.push_back(std::move(httpRequest));
        askedForText.push_back(reader.IsText());
        tokens.push_back(token);
        Answer answer = Answer::Failure(ErrorType::WebRequestError);
        if (!answers.empty()) {
            // Moved out before the erase, which destroys the element.
            answer = std::move(answers.front());
            answers.erase(answers.begin());
        }
        std::optional<std::any> value;
        // An absent body leaves the optional empty, while an empty text gives a value that is
        // present, so the service meets two different replies.
        if (answer.body) {
            value.emplace(std::any(std::move(*answer.body)));
        }
        co_return HttpResponse<std::any>(std::move(value), answer.type, "", "");
    }

    std::vector<Answer> answers;
    std::vector<HttpRequest> requests;
    std::vector<bool> askedForText;
    std::vector<CancellationToken> tokens;
};

/// One run of the game: a service over the folder, with its own storage, as after a restart.
class RemoteSegmentationServiceTest : public testing::RemoteSegmentationTest {
protected:
    // Backend, settings, user and log are shared between runs, but the storage is new, so what a
    // run knows of an earlier one comes from the files in dataFolder. The folder is not created
    // here; the test of failed writes relies on that.
    std::unique_ptr<Service> Start(const std::filesystem::path& dataFolder) {
        auto builderConfiguration =
            std::make_shared<service_http_authorized::AuthorizedRequestBuilderConfiguration>();
        builderConfiguration->environments.emplace_back(
            service_http_authorized::Environment::Production, "http://127.0.0.1:9", "secret");
        builderConfiguration->gameEndPoint = "magic-squares";
        // The service and its storage get the same logger, so the recorded lines can come from
        // either of them.
        auto logger = testing::MakeGateLogger(logged);
        auto service = std::make_unique<Service>(
            logger, backend,
            std::make_shared<service_http_authorized::AuthorizedRequestBuilder>(
                builderConfiguration),
            settings, user,
            std::make_shared<LocalFileStorageService>(
                logger, std::make_shared<tests::FakeDevice>(dataFolder)));
        // Subscribed before the service is handed out, so no event is missed. The callback keeps a
        // pointer to the fixture, so the service must not outlive the test.
        service->ConfigUpdated().Subscribe(
            [this](ConfigUpdateResult result) { events.push_back(result); });
        return service;
    }
    std::unique_ptr<Service> Start() { return Start(folder.Path()); }

    std::filesystem::path CacheFile() const { return folder.Path() / "remote_config_data.config"; }

    /// Lines that passed the module's gate (its switch is off, as shipped), as "Warning: text".
    std::vector<std::string> Logged() const {
        std::vector<std::string> lines;
        for (const auto& line : logged->Lines()) {
            // The error part is added only when there is one, so a plain line has no trailing
            // colon.
            lines.push_back(std::string(engine::type_name::EnumName(line.level)) + ": " +
                            line.message + (line.error.empty() ? "" : ": " + line.error));
        }
        return lines;
    }

    TempFolder folder;
    std::shared_ptr<tests::RecordingLogger> logged = std::make_shared<tests::RecordingLogger>();
    std::shared_ptr<ScriptedBackend> backend = std::make_shared<ScriptedBackend>();
    std::shared_ptr<RemoteSegmentationSettings> settings =
        std::make_shared<RemoteSegmentationSettings>();
    // Given a token from the start, because the requests are expected to carry token-1 in their
    // header.
    std::shared_ptr<user_service::UserService> user = [] {
        auto service = std::make_shared<user_service::UserService>();
        service->UpdateToken("token-1");
        return service;
    }();
    std::vector<ConfigUpdateResult> events;
};

// Brings a timeout, a user id and test ids, and leaves out all other settings. The members beside
// "data" do not show in the configuration, but they stay in the cache, which keeps the answer's
// text as it came.
const std::string OneMemberAnswer =
    R"({"data":{"configs":{"applovinAds":{"_inter_ads_timeout":{"default_value":90}}},)"
    R"("user":{"id":42},"abTests":{"id":[1,2]}},"error":null,"sig":"0af3","success":true})";

// What OneMemberAnswer makes of the defaults: the timeout goes from 30 to 90, and the user id and
// test ids are filled in. The rest stays, such as the minimum level 4 and even the timeout's own
// name, since the answer gave only its default_value.
Config WithTimeout90() {
    Config config = Defaults();
    config.data.configs.applovinAds._inter_ads_timeout.default_value = 90;
    config.data.user.id = 42;
    config.data.abTests.id = {1, 2};
    return config;
}

// Each case is one start: set up the folder, Initialize(), then a single Fetch(), with the state
// checked after both steps. A member that is absent from the cache or the answer keeps the value
// it had.
TEST_F(RemoteSegmentationServiceTest, StartsFetchesAndCachesAsThePlayerSeesIt) {
    const struct Case {
        const char* name;
        std::optional<std::string> cache;  // the cache file's text before the start, if any
        Answer answer;
        Config afterInitialize;
        // The expected result of Fetch(), which also decides whether the event is Success or
        // Error. A 200 without content counts as fetched although it changes nothing.
        bool fetched;
        Config afterFetch;
        std::string cacheAfter;  // the cache file's text at the end
    } cases[] = {
        {"first start, backend unreachable", std::nullopt,
         Answer::Failure(ErrorType::WebRequestError), Defaults(), false, Defaults(),
         Text(Defaults())},
        {"first start, an answer holding one member", std::nullopt, Answer::Body(OneMemberAnswer),
         Defaults(), true, WithTimeout90(), OneMemberAnswer},
        {"the member spelled without its underscore", std::nullopt,
         Answer::Body(R"({"data":{"configs":{"applovinAds":{"inter_ads_timeout":)"
                      R"({"default_value":90}}}}})"),
         Defaults(), true, Defaults(),
         R"({"data":{"configs":{"applovinAds":{"inter_ads_timeout":{"default_value":90}}}}})"},
        {"second start with a cache, backend unreachable", OneMemberAnswer,
         Answer::Failure(ErrorType::NoResponseError), WithTimeout90(), false, WithTimeout90(),
         OneMemberAnswer},
        {"a cached answer without \"configs\"", R"({"data":{"user":{"id":7}}})",
         Answer::Failure(ErrorType::RequestCanceled),
         [] {
             // Only the user id comes from the cache; the missing "configs" leaves the defaults in
             // place.
             Config c = Defaults();
             c.data.user.id = 7;
             return c;
         }(),
         false,
         [] {
             // The same as after Initialize(), because a failed fetch takes nothing back.
             Config c = Defaults();
             c.data.user.id = 7;
             return c;
         }(),
         R"({"data":{"user":{"id":7}}})"},
        {"a 200 with an empty body", std::nullopt, Answer::EmptyBody(), Defaults(), true,
         Defaults(), Text(Defaults())},
        {"a 200 with an empty text", std::nullopt, Answer::Body(""), Defaults(), true, Defaults(),
         Text(Defaults())},
        {"a shorter answer over a longer cache",
         R"({"data":{"user":{"id":7}},"sig":")" + std::string(40'000, 'f') + R"("})",
         Answer::Body(R"({"data":{"user":{"id":8}}})"),
         [] {
             // The long "sig" only makes the old cache bigger; all that reaches the configuration
             // is the id 7.
             Config c = Defaults();
             c.data.user.id = 7;
             return c;
         }(),
         true,
         [] {
             // The answer is laid over the live object, so the id goes from 7 to 8 and the rest
             // stays.
             Config c = Defaults();
             c.data.user.id = 8;
             return c;
         }(),
         R"({"data":{"user":{"id":8}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, since this start would otherwise read the cache left by the case
        // before.
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        if (c.cache) {
            WriteFile(CacheFile(), Gzip::Compress(*c.cache));
        }
        // Read in each case, but used only when a cache was written; otherwise the file does not
        // exist yet.
        const auto cacheBefore = ReadFile(CacheFile());
        events.clear();
        // Replaces the whole script, so an answer left unused cannot reach the next case.
        backend->answers = {c.answer};
        auto service = Start();
        EXPECT_EQ(service->GetConfig(), nullptr);

        RunToEnd(service->Initialize(Defaults()));

        ASSERT_NE(service->GetConfig(), nullptr);
        EXPECT_EQ(Text(*service->GetConfig()), Text(c.afterInitialize));
        if (c.cache) {
            EXPECT_EQ(ReadFile(CacheFile()), cacheBefore) << "a usable cache is not rewritten";
        } else {
            // Without a cache, Initialize() writes the defaults at once, so a file is there even
            // when the fetch then fails.
            EXPECT_EQ(ReadGzipFile(CacheFile()), Text(Defaults()));
        }
        // Held across the fetch to show that the address stays the same: code that keeps this
        // pointer sees the new values without asking again.
        const Config* live = service->GetConfig();

        EXPECT_EQ(RunToEnd(service->Fetch({})), c.fetched);

        EXPECT_EQ(service->GetConfig(), live) << "the live object is changed in place";
        EXPECT_EQ(Text(*live), Text(c.afterFetch));
        // Exactly one event for the whole start. The list was cleared before Start(), so an event
        // raised by Initialize() would show here too.
        EXPECT_THAT(events, ElementsAre(c.fetched ? ConfigUpdateResult::Success
                                                  : ConfigUpdateResult::Error));
        // After an accepted answer the file holds the answer's own text, not the merged
        // configuration. After a failure or an empty reply it is as Initialize() left it.
        EXPECT_EQ(ReadGzipFile(CacheFile()), c.cacheAfter);
    }
}

TEST_F(RemoteSegmentationServiceTest, ACacheThatCannotBeUsedIsReplacedByTheDefaults) {
    // All these files must come to the same end: replaced by the defaults, with one warning. A
    // user id given as the text "7" is among them, so a value of the wrong type is refused and not
    // converted.
    const struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"not gzip", R"({"data":{"user":{"id":7}}})"},
        {"truncated gzip", Gzip::Compress(OneMemberAnswer).substr(0, 30)},
        {"gzip of text that is not JSON", Gzip::Compress("<html>")},
        {"gzip of invalid UTF-8", Gzip::Compress("{\"sig\":\"\xff\xfe\",\"data\":{}}")},
        {"gzip of JSON of the wrong shape", Gzip::Compress(R"({"data":{"user":{"id":"7"}}})")},
        {"gzip of an array", Gzip::Compress("[1,2,3]")},
        {"gzip bomb", Gzip::Compress(std::string(64 * MiB, ' '))},
        {"gzip of an answer just over the limit",
         Gzip::Compress(R"({"data":{"user":{"id":7}},"sig":")" + std::string(MiB, 'f') + "\"}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the defaults that the previous case left in the cache.
        WriteFile(CacheFile(), c.bytes);
        auto service = Start();

        RunToEnd(service->Initialize(Defaults()));

        EXPECT_EQ(Text(*service->GetConfig()), Text(Defaults()));
        EXPECT_EQ(ReadGzipFile(CacheFile()), Text(Defaults()));
        // Only the reason reaches the log past the gate; the module's other lines do not.
        ASSERT_EQ(Logged().size(), 1U);
        // Which of the two speaks depends on where the file fails: the storage refuses bytes it
        // cannot unpack, the service refuses text that is not a configuration. The test accepts
        // either.
        EXPECT_THAT(Logged()[0], AnyOf(StartsWith("Warning: [RemoteSegmentationService] Local "
                                                  "config with name remote_config_data is "
                                                  "unusable, deleting it: "),
                                       StartsWith("Warning: [LocalFileStorageService] Can't read "
                                                  "file with name ")));
        // The log is shared by all cases, so without this the count of one line would fail from
        // the second case on.
        logged->Clear();
    }
}

TEST_F(RemoteSegmentationServiceTest, AnAnswerThatIsNotAConfigurationIsAFailedFetch) {
    // The filler alone is 1 MiB, so the text around it puts the whole over the limit. It is
    // otherwise a valid answer with id 9, which leaves its length as the only reason to refuse it.
    const std::string overLimit =
        R"({"data":{"user":{"id":9}},"sig":")" + std::string(MiB, 'f') + "\"}";
    const struct Case {
        const char* name;
        std::string body;
    } cases[] = {
        {"not JSON", "<html><body>502 Bad Gateway</body></html>"},
        {"cut short", OneMemberAnswer.substr(0, OneMemberAnswer.size() - 2)},
        {"an array", "[" + OneMemberAnswer + "]"},
        {"null", "null"},
        {"\"data\" an array", R"({"data":[{"configs":{}}]})"},
        {"\"configs\" a number", R"({"data":{"configs":5}})"},
        {"a text where a number belongs",
         R"({"data":{"configs":{"applovinAds":{"_inter_ads_timeout":{"default_value":"90"}}}}})"},
        {"a good member beside a bad one",
         R"({"data":{"user":{"id":9},"abTests":{"id":[1,2.5]}}})"},
        {"over 1 MiB", overLimit},
    };
    // Written once for all cases: a refused answer leaves the file alone, so each case starts from
    // the same cache.
    WriteFile(CacheFile(), Gzip::Compress(OneMemberAnswer));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        backend->answers = {Answer::Body(c.body)};
        auto service = Start();
        RunToEnd(service->Initialize(Defaults()));
        // Taken after Initialize(), so a difference found later can only come from the fetch.
        const auto cacheBefore = ReadFile(CacheFile());

        EXPECT_FALSE(RunToEnd(service->Fetch({})));

        EXPECT_THAT(events, ElementsAre(ConfigUpdateResult::Error));
        // A refused answer changes nothing, not even through its good members. In the case with id
        // 9 beside the list [1,2.5], the live id must still be 42.
        EXPECT_EQ(Text(*service->GetConfig()), Text(WithTimeout90()));
        EXPECT_EQ(ReadFile(CacheFile()), cacheBefore);
        // One line for each refusal, which also shows that Initialize() accepted the cache without
        // a warning.
        ASSERT_EQ(Logged().size(), 1U);
        EXPECT_THAT(
            Logged()[0],
            StartsWith("Warning: [RemoteSegmentationService] Config from server refused: "));
        logged->Clear();
    }
    // Exactly at the limit is still an answer.
    std::string atLimit = R"({"data":{"user":{"id":9}},"sig":")";
    // The 2 makes room for the closing quote and brace added after the filler, so the text comes
    // to exactly 1,048,576 bytes. The assertion below guards this sum.
    atLimit += std::string(MiB - atLimit.size() - 2, 'f') + "\"}";
    ASSERT_EQ(atLimit.size(), MiB);
    backend->answers = {Answer::Body(atLimit)};
    auto service = Start();
    RunToEnd(service->Initialize(Defaults()));
    EXPECT_TRUE(RunToEnd(service->Fetch({})));
    EXPECT_EQ(service->GetConfig()->data.user.id, 9);
}

TEST_F(RemoteSegmentationServiceTest, AsksForTheConfigurationWithASignedPostCarryingTheToken) {
    backend->answers = {Answer::Body(OneMemberAnswer)};
    auto service = Start();
    RunToEnd(service->Initialize(Defaults()));
    engine::async::CancellationSource cancellation;

    RunToEnd(service->Fetch(cancellation.Token()));

    ASSERT_EQ(backend->requests.size(), 1u);
    const auto& params = backend->requests[0].RequestParams();
    EXPECT_EQ(params.Path(), "http://127.0.0.1:9/magic-squares/api/configuration");
    EXPECT_EQ(params.RequestMethod(), service_http::RequestMethod::Post);
    EXPECT_EQ(params.Header().at("X-API-KEY"), "token-1");
    const auto body = nlohmann::ordered_json::parse(params.Content());
    // Exactly two members, request_data and sig; a further one would fail here.
    ASSERT_EQ(body.size(), 2u);
    const auto& requestData = body.at("request_data");
    ASSERT_EQ(requestData.size(), 1u);
    // Reading it as a string throws if the time were sent as a number, so this fixes its JSON type
    // along with its digits.
    EXPECT_THAT(requestData.at("ts").get<std::string>(), ::testing::MatchesRegex("[0-9]+"));
    EXPECT_EQ(body.at("sig").get<std::string>().size(), 32u);
    int delay = 0;
    // The delay comes back through the second argument. It starts at 0, so the 4 shows that the
    // retry service filled it in for attempt 0.
    EXPECT_TRUE(backend->requests[0].RetryService().RetryAvailable(0, delay));
    EXPECT_EQ(delay, 4);
    // The service asks for text and not for parsed JSON, which is what lets it cache the answer
    // unchanged.
    EXPECT_THAT(backend->askedForText, ElementsAre(true));
    // Cancelled only after the fetch has ended. The token kept by the backend still sees it, which
    // proves that the caller's own token was passed on.
    cancellation.Cancel();
    EXPECT_TRUE(backend->tokens.at(0).IsCancellationRequested());

    // The route is the settings' and the token the one held when the request is made.
    settings->configRoute = "api/v2/configuration";
    user->UpdateToken("token-2");
    // The script is used up by now, so this fetch fails, but its request is recorded all the same
    // and that is all the checks need.
    RunToEnd(service->Fetch({}));
    EXPECT_EQ(backend->requests.at(1).RequestParams().Path(),
              "http://127.0.0.1:9/magic-squares/api/v2/configuration");
    EXPECT_EQ(backend->requests.at(1).RequestParams().Header().at("X-API-KEY"), "token-2");
}

TEST_F(RemoteSegmentationServiceTest, AFailedCacheWriteFailsTheOperation) {
    // This folder was never made, so Initialize() finds no cache and then cannot write the
    // defaults either.
    auto gone = Start(folder.Path() / "gone");
    auto initialize = gone->Initialize(Defaults());
    RunUntilCompleted(initialize);
    EXPECT_TRUE(initialize.IsFaulted());

    auto service = Start();
    RunToEnd(service->Initialize(Defaults()));
    // Removed only after a good Initialize(), so the write that fails is the one made by Fetch()
    // for an accepted answer.
    std::filesystem::remove_all(folder.Path());
    backend->answers = {Answer::Body(OneMemberAnswer)};
    auto fetch = service->Fetch({});
    RunUntilCompleted(fetch);
    // A failed write ends in a faulted task, while a refused answer ends normally with false;
    // callers have to handle the two separately.
    EXPECT_TRUE(fetch.IsFaulted());
    EXPECT_THROW(fetch.GetResult(), std::runtime_error);
}

TEST_F(RemoteSegmentationServiceTest, FetchBeforeInitializeIsAProgrammingFault) {
    auto service = Start();
    auto fetch = service->Fetch({});
    // The task is complete without being run, because the missing Initialize() is noticed before
    // anything is waited for. It is reported as a logic_error, and no request goes out.
    ASSERT_TRUE(fetch.IsCompleted());
    EXPECT_THROW(fetch.GetResult(), std::logic_error);
    EXPECT_TRUE(backend->requests.empty());
}

TEST_F(RemoteSegmentationServiceTest, ClearDeletesTheCache) {
    auto service = Start();
    RunToEnd(service->Initialize(Defaults()));
    // Makes sure there is a file to delete, or the check after Clear() would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(CacheFile()));

    service->Clear();

    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
    service->Clear();  // nothing to delete: nothing happens
}

}  // namespace
}  // namespace quendle::modules::remote_segmentation
