/*
 * Drives HttpService and a real HttpClient against an HTTP server on the loopback interface, then
 * checks both what the caller is told and what the server received. A test fills an
 * HttpRequestData, DefaultRequestBuilder turns it into a request, and the service hands back a
 * task. The test then pumps the client and the fixture's clock until that task completes, and only
 * then reads the result. Failures are expected as ordinary responses carrying an error type,
 * message and code, so the tests inspect the response and catch nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/CancellationSource.h"
#include "engine/async/ManualClock.h"
#include "engine/http/HttpClient.h"
#include "modules/service_http/DefaultHttpRequestDataExtension.h"
#include "modules/service_http/DefaultRequestBuilder.h"
#include "modules/service_http/HttpRequestData.h"
#include "modules/service_http/HttpService.h"
#include "support/AsyncTestFixture.h"
#include "support/HttpTestLoop.h"
#include "support/LoopbackServer.h"
#include "utils/gzip/Gzip.h"

namespace quendle::modules::service_http {
namespace {

using engine::async::CancellationSource;
using service_http::testing::RunUntil;
using service_http::testing::RunUntilCompleted;
using ::testing::HasSubstr;
using tests::ClosedLoopbackPort;
using tests::LoopbackServer;
using utils::gzip::Gzip;

// Both fields have defaults or start empty, so a body such as {"id":1} leaves the name empty.
struct Answer {
    int id = 0;
    std::string name;
};
// Reflection sees just the members listed here, so a field added to the struct must be added to
// this list as well.
BOOST_DESCRIBE_STRUCT(Answer, (), (id, name))

struct Question {
    std::string ask;
    int level = 0;
};
// The expected request body in SendsTheRecordAsBuiltAndNothingElse is compared as exact text, so
// renaming or reordering these members changes that test.
BOOST_DESCRIBE_STRUCT(Question, (), (ask, level))

void Reply(httplib::Response& response, int status, const std::string& body,
           const std::string& type = "application/json") {
    // Set by hand because the tests need statuses other than 200 as well.
    response.status = status;
    // This also sets the Content-Type of the answer. The table uses it to serve plain words and
    // HTML next to JSON.
    response.set_content(body, type);
}

// Gives each test a fresh client and service on top of the async fixture, which supplies the clock
// that the helpers pump.
class HttpServiceTest : public engine::async::testing::AsyncTest {
protected:
    // Runs one whole exchange and returns its response. TResponse decides how the body is read:
    // std::string takes it as text, a described struct parses it as JSON.
    template <class TResponse>
    HttpResponse<TResponse> Send(HttpRequestData& data) {
        // The empty second argument is the cancellation token, so requests sent this way are not
        // cancelled by the test. CancellingMidRequestYieldsRequestCanceled calls the service
        // directly because it needs a token of its own.
        auto task = service.Request<TResponse>(DefaultRequestBuilder().Build(data), {});
        // The result may be taken only after this has pumped the task to its end.
        RunUntilCompleted(task, *client, *clock);
        return task.GetResult();
    }

    // Must stay declared before the service: members are initialised in declaration order, and the
    // service is built from this pointer.
    std::shared_ptr<engine::http::HttpClient> client = std::make_shared<engine::http::HttpClient>();
    HttpService service{client};
};

// Each way an exchange can end, and what the caller is told.
struct OutcomeCase {
    // Shown by SCOPED_TRACE, so a failing check names its row.
    const char* name;
    // Receives the server as well as the request and response, so that a row can hold its answer
    // back.
    std::function<void(LoopbackServer&, const httplib::Request&, httplib::Response&)> serve;
    // Selects Send<std::string> when true and Send<Answer> when false.
    bool asText;
    ErrorType errorType;
    // Called for every row without a null check, so each row has to supply one; an empty
    // std::function would throw when called.
    std::function<void(const std::string& message)> checkMessage;
    std::string errorCode;
    // May be null when a row has no value to check. Only the argument matching asText holds the
    // real response; the other is an empty filler.
    std::function<void(const HttpResponse<Answer>&, const HttpResponse<std::string>&)> checkValue;
};

// The 401 row expects this text back unchanged as the error message. The error code is the HTTP
// status "401", not the "ApiJwtException" inside the body.
const std::string EnvelopeBody =
    R"({"data":null,"error":{"message":"The token is unknown or expired","code":"ApiJwtException","validation":[],"trace":""},"sig":"","success":false})";
const std::string HtmlBody = "<html><body><h1>502 Bad Gateway</h1></body></html>";

// Builds a checkMessage that demands an exact match. The expected text is captured by value
// because the returned function outlives the parameter.
std::function<void(const std::string&)> Is(std::string expected) {
    return [expected](const std::string& message) { EXPECT_EQ(message, expected); };
}

// Plays each row against its own server and compares error type, message and code, then the value
// if the row checks one.
TEST_F(HttpServiceTest, EveryOutcomeOfTheExchangeComesBackAsAResponse) {
    // The rows pin these rules: a 200 is read into the requested type, an empty 200 body succeeds
    // without a value, and an unreadable one gives Unknown with the parser's message. 201 and 204
    // give RequestParseError with no message or code, even when a body is present. 401 and 500
    // give WebRequestError with the body as message and the status as code, while a timeout has an
    // empty message and code "0".
    const std::vector<OutcomeCase> cases = {
        {"200 with a record",
         [](auto&, auto&, auto& response) {
             // Answer has no member called "unknown", so this row also expects extra members in
             // the JSON to be ignored.
             Reply(response, 200, R"({"id":7,"name":"seven","unknown":true})");
         },
         false, ErrorType::None, Is(""), "",
         [](const auto& record, const auto&) {
             // ASSERT leaves just this lambda, which is enough to keep Response() from being
             // called on a response without a value.
             ASSERT_TRUE(record.HasResponse());
             EXPECT_EQ(record.Response().id, 7);
             EXPECT_EQ(record.Response().name, "seven");
         }},
        {"200 with an empty body", [](auto&, auto&, auto& response) { Reply(response, 200, ""); },
         false, ErrorType::None, Is(""), "",
         [](const auto& record, const auto&) { EXPECT_FALSE(record.HasResponse()); }},
        {"200 with plain words, read as text",
         [](auto&, auto&, auto& response) { Reply(response, 200, "plain words", "text/plain"); },
         true, ErrorType::None, Is(""), "",
         [](const auto&, const auto& text) { EXPECT_EQ(text.Response(), "plain words"); }},
        {"200 with plain words, read as a record",
         [](auto&, auto&, auto& response) { Reply(response, 200, "plain words", "text/plain"); },
         false, ErrorType::Unknown,
         [](const std::string& message) { EXPECT_THAT(message, HasSubstr("parse error")); }, "",
         [](const auto& record, const auto&) { EXPECT_FALSE(record.HasResponse()); }},
        {"200 with JSON of the wrong shape",
         [](auto&, auto&, auto& response) { Reply(response, 200, R"({"id":"seven"})"); }, false,
         ErrorType::Unknown,
         [](const std::string& message) { EXPECT_THAT(message, HasSubstr("id")); }, "", nullptr},
        {"204", [](auto&, auto&, auto& response) { response.status = 204; }, false,
         ErrorType::RequestParseError, Is(""), "", nullptr},
        {"201 with a body",
         [](auto&, auto&, auto& response) { Reply(response, 201, R"({"id":1})"); }, false,
         ErrorType::RequestParseError, Is(""), "", nullptr},
        {"401 with an envelope",
         [](auto&, auto&, auto& response) { Reply(response, 401, EnvelopeBody); }, false,
         ErrorType::WebRequestError, Is(EnvelopeBody), "401", nullptr},
        {"500 with an HTML page",
         [](auto&, auto&, auto& response) { Reply(response, 500, HtmlBody, "text/html"); }, true,
         ErrorType::WebRequestError, Is(HtmlBody), "500", nullptr},
        {"a server that never answers within the timeout",
         [](LoopbackServer& server, auto&, auto& response) {
             // Keeps the answer back so that the one second timeout set below decides the outcome;
             // the "too late" text must not reach the caller.
             server.HoldUntilReleased();
             Reply(response, 200, "too late");
         },
         true, ErrorType::WebRequestError, Is(""), "0", nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The handler needs the server it belongs to, which does not exist yet when the lambda is
        // written. It captures this pointer by reference and sees the address assigned after
        // construction.
        LoopbackServer* self = nullptr;
        LoopbackServer server([&](const httplib::Request& request, httplib::Response& response) {
            row.serve(*self, request, response);
        });
        // Has to happen before the request is sent, since the handler dereferences the pointer.
        self = &server;
        HttpRequestData data;
        data.AddRoute(server.Url("/answer"));
        // Bounds the row whose server never answers; the default of 60 would make it wait far
        // longer.
        DefaultHttpRequestDataExtension::AddTimeoutSeconds(data, 1);
        if (row.asText) {
            const auto response = Send<std::string>(data);
            EXPECT_EQ(response.ErrorType(), row.errorType);
            row.checkMessage(response.ErrorMessage());
            EXPECT_EQ(response.ErrorCode(), row.errorCode);
            if (row.checkValue) {
                // Fills the record parameter that a text row ignores.
                row.checkValue(HttpResponse<Answer>(std::nullopt, ErrorType::None, "", ""),
                               response);
            }
        } else {
            const auto response = Send<Answer>(data);
            EXPECT_EQ(response.ErrorType(), row.errorType);
            row.checkMessage(response.ErrorMessage());
            EXPECT_EQ(response.ErrorCode(), row.errorCode);
            if (row.checkValue) {
                row.checkValue(response,
                               HttpResponse<std::string>(std::nullopt, ErrorType::None, "", ""));
            }
        }
    }
}

// Covers the default retry policy over a real socket: nothing listens on the port, so the attempts
// are refused and the last refusal becomes the response.
TEST_F(HttpServiceTest, RefusedConnectionIsAWebRequestErrorWithCodeZeroAfterTheRetries) {
    HttpRequestData data;
    data.AddRoute("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/answer");
    const auto response = Send<Answer>(data);
    EXPECT_EQ(response.ErrorType(), ErrorType::WebRequestError);
    EXPECT_EQ(response.ErrorMessage(), "");
    EXPECT_EQ(response.ErrorCode(), "0");
    EXPECT_FALSE(response.HasResponse());
}

TEST_F(HttpServiceTest, CancellingMidRequestYieldsRequestCanceled) {
    // Same late binding as in the table test: the handler reads the pointer when a request
    // arrives, by which time it is set.
    LoopbackServer* self = nullptr;
    LoopbackServer server([&](const httplib::Request&, httplib::Response& response) {
        self->HoldUntilReleased();
        Reply(response, 200, R"({"id":1})");
    });
    self = &server;
    HttpRequestData data;
    data.AddRoute(server.Url("/slow"));
    CancellationSource source;
    auto task = service.Request<Answer>(DefaultRequestBuilder().Build(data), source.Token());
    // Waits until the server has the request, so the cancellation hits an exchange in progress and
    // not one that has yet to start.
    ASSERT_TRUE(RunUntil([&] { return server.ReceivedCount() == 1; }, *client, *clock));
    EXPECT_FALSE(task.IsCompleted());

    // The handler is still held here, so cancellation is what ends the task, not an answer.
    source.Cancel();
    RunUntilCompleted(task, *client, *clock);
    const auto& response = task.GetResult();
    EXPECT_EQ(response.ErrorType(), ErrorType::RequestCanceled);
    EXPECT_EQ(response.ErrorMessage(), "The operation was canceled.");
    EXPECT_EQ(response.ErrorCode(), "");
    // Lets the held handler go once the response has been checked.
    server.Release();
}

TEST_F(HttpServiceTest, SendsTheRecordAsBuiltAndNothingElse) {
    LoopbackServer server(
        [](const httplib::Request&, httplib::Response& response) { Reply(response, 200, ""); });

    // Only the route is set, so whatever else the server sees for this request comes from the
    // defaults.
    HttpRequestData defaults;
    defaults.AddRoute(server.Url("/defaults"));
    HttpRequestData custom;
    custom.AddRoute(server.Url("/custom?x=1"))
        .AddContent(Question{"why", 3})
        .AddRequestMethod(RequestMethod::Put);
    // Giving headers replaces the default set: the checks below expect defKey to be gone from this
    // request.
    DefaultHttpRequestDataExtension::AddHeader(custom, {{"X-One", "1"}, {"X-Two", "2"}});
    // Sent one after the other, each to completion, so received[0] is the default request and
    // received[1] the custom one.
    for (auto* data : {&defaults, &custom}) {
        EXPECT_EQ(Send<std::string>(*data).ErrorType(), ErrorType::None);
    }

    const auto received = server.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/defaults");
    EXPECT_EQ(received[0].body, "");
    EXPECT_EQ(received[0].Header("defKey"), "defValue");
    // No Content-Type may be added on the way out, neither here nor for the JSON body of the
    // custom request.
    EXPECT_FALSE(received[0].HasHeader("Content-Type"));

    EXPECT_EQ(received[1].method, "PUT");
    // The server reports the path without the query, so "/custom?x=1" arrives as "/custom".
    EXPECT_EQ(received[1].path, "/custom");
    EXPECT_EQ(received[1].body, R"({"ask":"why","level":3})");
    EXPECT_EQ(received[1].Header("X-One"), "1");
    EXPECT_EQ(received[1].Header("X-Two"), "2");
    EXPECT_FALSE(received[1].HasHeader("defKey"));
    EXPECT_FALSE(received[1].HasHeader("Content-Type"));
}

TEST_F(HttpServiceTest, GzipEncodedAnswerIsReadAsTheDecodedText) {
    // Yields {"id":42,"name":"zzz..."} with 2000 letters, a long run that gzip shrinks well.
    const std::string json = R"({"id":42,"name":")" + std::string(2000, 'z') + R"("})";
    LoopbackServer server([&](const httplib::Request& request, httplib::Response& response) {
        // Answers 400 if the header did not arrive as exactly "gzip", so a lost header shows up as
        // an error with this text.
        if (request.get_header_value("accept-encoding") != "gzip") {
            Reply(response, 400, "gzip was not asked for", "text/plain");
            return;
        }
        response.status = 200;
        response.set_header("Content-Encoding", "gzip");
        // Not a compressible type, so the server library sends the bytes as they are.
        response.set_content(Gzip::Compress(json), "application/octet-stream");
    });
    HttpRequestData data;
    data.AddRoute(server.Url("/zipped"));
    DefaultHttpRequestDataExtension::AddHeader(data, {{"accept-encoding", "gzip"}});

    const auto response = Send<Answer>(data);
    ASSERT_EQ(response.ErrorType(), ErrorType::None) << response.ErrorMessage();
    EXPECT_EQ(response.Response().id, 42);
    // The full length proves that the body was decoded before it was parsed and that nothing was
    // cut off.
    EXPECT_EQ(response.Response().name.size(), 2000u);
}

}  // namespace
}  // namespace quendle::modules::service_http
