/*
 * Checks that LoggerHttpServiceDecorator logs every exchange with its number while masking tokens,
 * and hands the caller the unmasked result. The decorator wraps a scripted service that needs no
 * network, and its logger writes through a spdlog sink into a string stream owned by the fixture.
 * Three requests go through in a fixed order, and the captured text is then searched both for
 * tokens that must be absent and for lines that must be present.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <boost/describe/class.hpp>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "logger/LoggerFactory.h"
#include "modules/service_http/DefaultHttpRequestDataExtension.h"
#include "modules/service_http/DefaultRequestBuilder.h"
#include "modules/service_http/HttpRequestData.h"
#include "modules/service_http/LoggerHttpServiceDecorator.h"
#include "support/AsyncTestFixture.h"

namespace quendle::modules::service_http {
namespace {

using engine::async::CancellationToken;
using engine::async::Task;
using ::testing::HasSubstr;
using ::testing::Not;

// Has one member that the log must mask and one that it must leave readable.
struct LoginAnswer {
    std::string token;
    int userId = 0;
};
BOOST_DESCRIBE_STRUCT(LoginAnswer, (), (token, userId))

struct SocialLogin {
    std::string ts;
    std::string facebook_access_token;
    std::string device_id;
};
// These names become the JSON keys in the logged request, where facebook_access_token is expected
// masked and its neighbours are not.
BOOST_DESCRIBE_STRUCT(SocialLogin, (), (ts, facebook_access_token, device_id))

struct Envelope {
    // Nests the login one level down, so masking is also tested inside an inner object.
    SocialLogin request_data;
    std::string sig;
};
BOOST_DESCRIBE_STRUCT(Envelope, (), (request_data, sig))

/// Answers every request by reading the next scripted body with the caller's reader (or with
/// the scripted error).
class CannedService final : public IHttpRequestService {
public:
    // For ErrorType::None the body goes through the reader; for other types it is returned as the
    // error message.
    struct Answer {
        ErrorType errorType;
        std::string body;
    };
    explicit CannedService(std::vector<Answer> answers) : _answers(std::move(answers)) {}

    using IHttpRequestService::Request;
    // Overriding this overload hides the others inherited under the same name, which the
    // using-declaration above brings back. The body awaits nothing, and the test relies on the
    // tasks being complete as soon as they are returned.
    Task<HttpResponse<std::any>> Request(HttpRequest, const ResponseReader& reader,
                                         CancellationToken) override {
        // Moves on by one answer per request. The call to at() throws if more requests come in
        // than answers were scripted.
        const Answer answer = _answers.at(_next++);
        if (answer.errorType != ErrorType::None) {
            // Every scripted error carries the fixed code "401".
            co_return HttpResponse<std::any>(std::nullopt, answer.errorType, answer.body, "401");
        }
        // The reader comes from the caller's Request<T>, so the same body becomes a LoginAnswer in
        // one call and plain text in another.
        co_return HttpResponse<std::any>(reader.Read(answer.body), ErrorType::None, "", "");
    }

private:
    std::vector<Answer> _answers;
    std::size_t _next = 0;
};

// Three different values, one each for the response, the request body and the header, so a failed
// check tells which of them leaked.
constexpr const char* AccessToken = "access-9f8e7d";
constexpr const char* SocialToken = "social-1a2b3c";
constexpr const char* HeaderToken = "header-5e6f7a";

class LoggerHttpServiceDecoratorTest : public engine::async::testing::AsyncTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, then the sink is added before the test creates its
        // logger.
        AsyncTest::SetUp();
        factory.AddSink(std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    }

    // Builds the same request each time, with one token in the body and another in a header.
    HttpRequest SignedLogin() {
        HttpRequestData data;
        data.AddRoute("http://127.0.0.1:8787/game/api/secure/login/facebook")
            .AddContent(Envelope{{"1700000000000", SocialToken, "device-1"}, "abc"});
        DefaultHttpRequestDataExtension::AddHeader(data, {{"X-API-KEY", HeaderToken}});
        return DefaultRequestBuilder().Build(data);
    }

    logger::LoggerFactory factory;
    // Collects everything the sink writes; the test reads it as one string.
    std::ostringstream log;
};

TEST_F(LoggerHttpServiceDecoratorTest, LogsEachExchangeNumberedWithoutItsTokens) {
    // Becomes {"token":"access-9f8e7d","userId":12}.
    const std::string loginAnswer =
        std::string(R"({"token":")") + AccessToken + R"(","userId":12})";
    // Puts a token next to the error details, so masking has to work on error bodies too.
    const std::string errorBody =
        std::string(R"({"error":{"message":"bad token","code":"ApiJwtException"},"token":")") +
        AccessToken + R"("})";
    // Order matters: the answers go to the record, text and error requests below, which the log
    // numbers 0, 1 and 2.
    auto inner = std::make_shared<CannedService>(std::vector<CannedService::Answer>{
        {ErrorType::None, loginAnswer},
        {ErrorType::None, loginAnswer},
        {ErrorType::WebRequestError, errorBody},
    });
    LoggerHttpServiceDecorator decorator(inner, factory.CreateLogger("LoggerHttpServiceDecorator"));

    auto record = decorator.Request<LoginAnswer>(SignedLogin(), {});
    // Receives the same body as the first request but as a raw string, so the token must be masked
    // without a typed record to go by.
    auto text = decorator.Request<std::string>(SignedLogin(), {});
    auto error = decorator.Request<LoginAnswer>(SignedLogin(), {});
    // Checked first, because the results are read without running any frames.
    ASSERT_TRUE(record.IsCompleted() && text.IsCompleted() && error.IsCompleted());

    // The caller still gets the token: only the log is masked.
    EXPECT_EQ(record.GetResult().Response().token, AccessToken);
    EXPECT_EQ(text.GetResult().Response(), loginAnswer);
    EXPECT_EQ(error.GetResult().ErrorMessage(), errorBody);

    // Taken after all three exchanges, so the searches below cover the complete log.
    const std::string lines = log.str();
    // These absence checks would also pass on an empty log; the checks for expected lines after
    // them rule that out.
    EXPECT_THAT(lines, Not(HasSubstr(AccessToken)));
    EXPECT_THAT(lines, Not(HasSubstr(SocialToken)));
    EXPECT_THAT(lines, Not(HasSubstr(HeaderToken)));
    // Request line, request data and response line must carry the number of their exchange, the
    // failed one included.
    for (const char* id : {"[0]", "[1]", "[2]"}) {
        EXPECT_THAT(lines,
                    HasSubstr(std::string("[Information] [LoggerHttpServiceDecorator] ") + id +
                              " Request Post : "
                              "http://127.0.0.1:8787/game/api/secure/login/facebook\n"));
        // Only the token's value turns into ***; the key, the other members and their order stay
        // as sent.
        EXPECT_THAT(lines, HasSubstr(std::string(id) +
                                     R"( With data : {"request_data":{"ts":"1700000000000",)"
                                     R"("facebook_access_token":"***","device_id":"device-1"},)"
                                     R"("sig":"abc"})"));
        EXPECT_THAT(lines, HasSubstr(std::string(id) + " Response Post : http://127.0.0.1"));
    }
    EXPECT_THAT(lines, HasSubstr(R"([0] Response data {"token":"***","userId":12})"));
    EXPECT_THAT(lines, HasSubstr(R"([1] Response data {"token":"***","userId":12})"));
    // The failure is logged at Error level with the error type's name, and the token inside its
    // message is masked as well.
    EXPECT_THAT(lines, HasSubstr(R"([Error] [LoggerHttpServiceDecorator] [2] Response error : )"
                                 R"(code WebRequestError with message {"error":{"message":"bad )"
                                 R"(token","code":"ApiJwtException"},"token":"***"})"));
}

}  // namespace
}  // namespace quendle::modules::service_http
