/*
 * Checks what a login does to the user service: the token and accounts stored after an accepted
 * answer, and what stays after a failed one. The service runs against a scripted backend that uses
 * up one answer for each request, in order, and replies at once. The same user service receives
 * the result of a login and supplies the token of the next request, so the effect of one login can
 * be read in the header of the following one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/login_service/QuendleLoginService.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilder.h"
#include "modules/service_http_authorized/IAuthorizedHttpRequestService.h"
#include "modules/user_service/UserService.h"
#include "support/AsyncTestFixture.h"
#include "support/FakeDevice.h"
#include "support/MemoryStorage.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::modules::login_service {
namespace {

using engine::async::CancellationToken;
using engine::async::Task;
using service_http::ErrorType;
using service_http::HttpRequest;
using service_http::HttpResponse;
using service_http::ResponseReader;

/// Answers each request with the next scripted outcome: an error, or the given "data" JSON
/// read by the caller's reader (absent for none). Keeps the requests.
class ScriptedBackend final : public service_http_authorized::IAuthorizedHttpRequestService {
public:
    // A default Answer has no error and no data. That is a case of its own: the reply arrived but
    // brought nothing, and the login has to count it as failed.
    struct Answer {
        ErrorType errorType = ErrorType::None;
        std::optional<std::string> data;
    };

    using IHttpRequestService::Request;
    // Nothing in here waits, which is what lets the tests expect a completed task straight after
    // the call.
    Task<HttpResponse<std::any>> Request(HttpRequest request, const ResponseReader& reader,
                                         CancellationToken) override {
        // Stored before the lookup below, so the first request makes the size 1 and takes answer
        // 0. A request beyond the end of the script makes at() throw.
        requests.push_back(request);
        const Answer answer = answers.at(requests.size() - 1);
        std::optional<std::any> value;
        if (answer.errorType == ErrorType::None && answer.data) {
            // The caller's own reader turns the JSON into its type, so the tests cover the real
            // reading of the answer as well.
            value = reader.ReadJson(nlohmann::ordered_json::parse(*answer.data));
        }
        co_return HttpResponse<std::any>(std::move(value), answer.errorType,
                                         answer.errorType == ErrorType::None ? "" : "refused", "");
    }

    std::vector<Answer> answers;
    std::vector<HttpRequest> requests;
};

// Writes the "data" of an answer as text. Ids 11 and 22 give two account objects joined by a
// comma, and an empty list gives []. The token is pasted in unescaped, so it must not hold quotes
// or backslashes.
std::string LoginData(const std::string& token, const std::vector<int>& userIds) {
    std::string accounts;
    for (const int id : userIds) {
        // The accounts text is still empty at the first id, so the comma goes in front of the
        // second and later ones only.
        accounts += (accounts.empty() ? "" : ",") + std::string(R"({"userId":)") +
                    std::to_string(id) + R"(,"platform":"Linux","splitId":2})";
    }
    return R"({"token":")" + token + R"(","accounts":[)" + accounts + "]}";
}

class QuendleLoginServiceTest : public engine::async::testing::AsyncTest {
protected:
    // The user service is passed twice, so the object that stores the login's result is also the
    // one that the request data takes its token from. Storage and device are new for each service.
    QuendleLoginService Service() {
        auto configuration =
            std::make_shared<service_http_authorized::AuthorizedRequestBuilderConfiguration>();
        configuration->environments.emplace_back(service_http_authorized::Environment::Production,
                                                 "http://127.0.0.1:1", "s");
        configuration->gameEndPoint = "game";
        return QuendleLoginService(
            backend, user,
            std::make_shared<service_http_authorized::AuthorizedRequestBuilder>(configuration),
            std::make_shared<LoginSettings>(), user, std::make_shared<tests::MemoryStorage>(),
            std::make_shared<tests::FakeDevice>());
    }

    // Checks for completion before taking the result, since nothing in this helper would move a
    // pending task on.
    bool Login(QuendleLoginService& service) {
        auto task = service.Login(LoginInfo("af", false), {});
        EXPECT_TRUE(task.IsCompleted());
        return task.GetResult();
    }

    std::shared_ptr<ScriptedBackend> backend = std::make_shared<ScriptedBackend>();
    std::shared_ptr<user_service::UserService> user = std::make_shared<user_service::UserService>();
};

TEST_F(QuendleLoginServiceTest, AnAcceptedLoginHandsTheTokenAndTheAccountsToTheUserService) {
    backend->answers = {{ErrorType::None, LoginData("token-1", {11, 22})},
                        {ErrorType::None, LoginData("token-2", {})}};
    auto service = Service();

    ASSERT_TRUE(Login(service));
    EXPECT_EQ(user->Token(), "token-1");
    ASSERT_TRUE(user->Accounts().has_value());
    ASSERT_EQ(user->Accounts()->size(), 2u);
    EXPECT_EQ((*user->Accounts())[0].userId, 11);
    EXPECT_EQ((*user->Accounts())[1].userId, 22);
    // With two accounts stored, the default is the one that came first in the answer.
    EXPECT_EQ(user->DefaultAccount()->userId, 11);

    ASSERT_TRUE(Login(service));
    EXPECT_EQ(user->Token(), "token-2");
    // An empty list replaces the two earlier accounts. Accounts() still holds a value, only
    // without elements, and so there is no default account.
    EXPECT_TRUE(user->Accounts()->empty());
    EXPECT_FALSE(user->DefaultAccount().has_value());
    // The second request carried the token of the first login.
    EXPECT_EQ(backend->requests[1].RequestParams().Header().at("X-API-KEY"), "token-1");
}

TEST_F(QuendleLoginServiceTest, AFailedLoginLeavesWhatAnEarlierOneStored) {
    // One accepted login, then three error types and, last, a reply with neither error nor data.
    backend->answers = {{ErrorType::None, LoginData("token-1", {11})},
                        {ErrorType::WebRequestError, std::nullopt},
                        {ErrorType::RequestCanceled, std::nullopt},
                        {ErrorType::Unknown, std::nullopt},
                        {ErrorType::None, std::nullopt}};
    auto service = Service();
    ASSERT_TRUE(Login(service));
    // Starts at 1 because answer 0 was the accepted login; the traced number is thus the index of
    // the answer in use.
    for (std::size_t failed = 1; failed < backend->answers.size(); ++failed) {
        SCOPED_TRACE(failed);
        EXPECT_FALSE(Login(service));
        // Checked after each failure and not once at the end, so the trace names the answer that
        // disturbed the stored state.
        EXPECT_EQ(user->Token(), "token-1");
        EXPECT_EQ(user->DefaultAccount()->userId, 11);
    }
}

TEST_F(QuendleLoginServiceTest, FlushForgetsOnlyTheToken) {
    backend->answers = {{ErrorType::None, LoginData("token-1", {11})},
                        {ErrorType::WebRequestError, std::nullopt}};
    auto service = Service();
    ASSERT_TRUE(Login(service));
    service.Flush();
    EXPECT_FALSE(user->Token().has_value());
    EXPECT_EQ(user->DefaultAccount()->userId, 11);
    // Refused by the script on purpose: only the header it was sent with matters, and that is
    // empty again, as before a first login.
    EXPECT_FALSE(Login(service));
    EXPECT_EQ(backend->requests[1].RequestParams().Header().at("X-API-KEY"), "");
}

TEST_F(QuendleLoginServiceTest, TheSocialLoginUsesItsRouteAndToken) {
    backend->answers = {{ErrorType::None, LoginData("token-1", {11})}};
    auto service = Service();
    auto task = service.Login(SocialLoginInfo("af", true, "social-token"), {});
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.GetResult());
    const auto& params = backend->requests.at(0).RequestParams();
    // The settings are left at their defaults here, so this is the default social route.
    EXPECT_EQ(params.Path(), "http://127.0.0.1:1/game/api/secure/login/facebook");
    const auto body = nlohmann::ordered_json::parse(params.Content());
    EXPECT_EQ(body["request_data"]["facebook_access_token"], "social-token");
}

}  // namespace
}  // namespace quendle::modules::login_service
