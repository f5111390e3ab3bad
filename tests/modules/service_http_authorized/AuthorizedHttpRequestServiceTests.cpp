/*
 * Sends authorized requests through the real HTTP service and client to a loopback server, and
 * checks which error type, message, code and value each answer or transport failure turns into.
 * The fixture builds the request and starts it, then the test thread polls the client and ticks
 * the clock until the task completes, while the server's handlers run on their own thread. The
 * service and the polling loop must share one client, or the loop would wait on a client that
 * carries no request. Canned bodies imitate the backend's envelope, so the tests cover both its
 * parsing and the cases where there is no envelope to parse.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationSource.h"
#include "engine/http/HttpClient.h"
#include "modules/service_http/HttpService.h"
#include "modules/service_http_authorized/AuthorizedHttpRequestData.h"
#include "modules/service_http_authorized/AuthorizedHttpRequestDataExtension.h"
#include "modules/service_http_authorized/AuthorizedHttpRequestService.h"
#include "modules/service_http_authorized/AuthorizedRequest.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilder.h"
#include "modules/service_http_authorized/ServerErrorCode.h"
#include "modules/user_service/UserService.h"
#include "support/AsyncTestFixture.h"
#include "support/HttpTestLoop.h"
#include "support/LoopbackServer.h"
#include "utils/gzip/Gzip.h"

namespace quendle::modules::service_http_authorized {
namespace {

using service_http::ErrorType;
using service_http::HttpResponse;
using service_http::testing::RunUntil;
using service_http::testing::RunUntilCompleted;
using ::testing::HasSubstr;
using tests::ClosedLoopbackPort;
using tests::LoopbackServer;
using utils::gzip::Gzip;

struct Thing {
    int id = 0;
    std::string name;
};
// Lists the fields for Boost.Describe, which is how generic code can find them by name; a field
// added to the struct but not here stays invisible to such code.
BOOST_DESCRIBE_STRUCT(Thing, (), (id, name))

std::string Envelope(const std::string& data, const std::string& message = "",
                     const std::string& code = "") {
    // `data` is pasted in as raw JSON, so a string must bring its own quotes, while `message` and
    // `code` are quoted here but not escaped. "success" follows from the code: Envelope("null")
    // ends in "success":true, and any non-empty code makes it false.
    return R"({"data":)" + data + R"(,"error":{"message":")" + message + R"(","code":")" + code +
           R"(","validation":[],"trace":""},"sig":"","success":)" +
           (code.empty() ? "true" : "false") + "}";
}

class AuthorizedHttpRequestServiceTest : public engine::async::testing::AsyncTest {
protected:
    /// Requests a thing from `serverUrl` (no trailing "/"), end point "game", route "api/thing".
    template <class TResponse>
    engine::async::Task<HttpResponse<TResponse>> Start(const std::string& serverUrl,
                                                       engine::async::CancellationToken token = {},
                                                       int timeoutSeconds = 60) {
        auto configuration = std::make_shared<AuthorizedRequestBuilderConfiguration>();
        // The end point and route are appended to this URL, and the server is expected to see
        // "/game/api/thing"; that is why callers pass Url("") and not the default, which ends in
        // "/".
        configuration->environments.emplace_back(Environment::Production, serverUrl, "secret");
        configuration->gameEndPoint = "game";
        AuthorizedRequestBuilder builder(configuration);
        AuthorizedHttpRequestData<AuthorizedRequest> data(user);
        data.AddRoute("api/thing").AddContent(AuthorizedRequest{});
        // Must come before Build, which takes the finished data.
        AuthorizedHttpRequestDataExtension::AddTimeoutSeconds(data, timeoutSeconds);
        return service.Request<TResponse>(builder.Build(data), token);
    }

    // Runs one request to its end on the calling thread. The loop gives up after 10 s of wall
    // time, sooner than the default request timeout of 60 s, so a test about the timeout itself
    // has to pass a smaller one.
    template <class TResponse>
    HttpResponse<TResponse> Send(const std::string& serverUrl, int timeoutSeconds = 60) {
        auto task = Start<TResponse>(serverUrl, {}, timeoutSeconds);
        RunUntilCompleted(task, *client, *clock);
        return task.GetResult();
    }

    user_service::UserService user;
    // Declared before `service`, whose initializer copies this pointer; members are initialized in
    // declaration order.
    std::shared_ptr<engine::http::HttpClient> client = std::make_shared<engine::http::HttpClient>();
    AuthorizedHttpRequestService service{std::make_shared<service_http::HttpService>(client)};
};

// One backend answer and what the caller should get for it. `serve` runs on the server's thread
// and `checkMessage` on the test's; an empty `value` means that the response must report having
// none.
struct Row {
    const char* name;
    std::function<void(LoopbackServer&, httplib::Response&)> serve;
    ErrorType errorType;
    std::function<void(const std::string&)> checkMessage;
    std::string errorCode;
    std::optional<Thing> value;
};

std::function<void(const std::string&)> Is(std::string expected) {
    // Captures the expected text by value, since the returned function is called long after the
    // argument is gone.
    return [expected](const std::string& message) { EXPECT_EQ(message, expected); };
}

void Reply(httplib::Response& response, int status, const std::string& body,
           const std::string& type = "application/json") {
    response.status = status;
    response.set_content(body, type);
}

// A 200 with an empty body or with null data is a success without a value, whereas a 204 is a
// parse error. Unreadable text gives a "parse error" message under either status, but the type
// differs: Unknown for 200, WebRequestError for 500.
TEST_F(AuthorizedHttpRequestServiceTest, BackendAnswersBecomeTheValueOrTheBackendsError) {
    const std::vector<Row> rows = {
        {"200 with an envelope",
         [](auto&, auto& response) { Reply(response, 200, Envelope(R"({"id":3,"name":"c"})")); },
         ErrorType::None, Is(""), "", Thing{3, "c"}},
        {"200 with an empty body", [](auto&, auto& response) { Reply(response, 200, ""); },
         ErrorType::None, Is(""), "", std::nullopt},
        {"200 with an envelope without data",
         [](auto&, auto& response) { Reply(response, 200, Envelope("null")); }, ErrorType::None,
         Is(""), "", std::nullopt},
        {"200 that is not JSON",
         [](auto&, auto& response) { Reply(response, 200, "ok", "text/plain"); },
         ErrorType::Unknown, [](const std::string& m) { EXPECT_THAT(m, HasSubstr("parse error")); },
         "", std::nullopt},
        {"204", [](auto&, auto& response) { response.status = 204; }, ErrorType::RequestParseError,
         Is(""), "", std::nullopt},
        {"400 with an envelope and data",
         [](auto&, auto& response) {
             // An error answer can still carry data: the response then has an error and a value at
             // the same time.
             Reply(response, 400,
                   Envelope(R"({"id":9,"name":"partial"})", "ts is missing",
                            std::string(ServerErrorCode::ApiValidationException)));
         },
         ErrorType::WebRequestError, Is("ts is missing"), "ApiValidationException",
         Thing{9, "partial"}},
        {"401 with an envelope",
         [](auto&, auto& response) {
             Reply(response, 401,
                   Envelope("null", "The request carries no token",
                            std::string(ServerErrorCode::ApiJwtException)));
         },
         ErrorType::WebRequestError, Is("The request carries no token"), "ApiJwtException",
         std::nullopt},
        {"500 with an HTML page",
         [](auto&, auto& response) {
             Reply(response, 500, "<html><body>Internal Server Error</body></html>", "text/html");
         },
         ErrorType::WebRequestError,
         [](const std::string& m) { EXPECT_THAT(m, HasSubstr("parse error")); }, "", std::nullopt},
        {"a server that never answers within the timeout",
         [](LoopbackServer& server, auto& response) {
             // The request's 1 s timeout passes long before this hold's 10 s limit, so the reply
             // below comes too late to matter. The server's destructor releases the hold, which
             // lets its thread be joined without waiting out the limit.
             server.HoldUntilReleased();
             Reply(response, 200, Envelope("null"));
         },
         ErrorType::WebRequestError, Is(""), "", std::nullopt},
        {"a gzip-encoded envelope",
         [](auto&, auto& response) {
             // The value is expected although the content type is not JSON, so the type does not
             // decide whether the body is parsed; the encoding header is what announces the
             // compression.
             response.status = 200;
             response.set_header("Content-Encoding", "gzip");
             response.set_content(Gzip::Compress(Envelope(R"({"id":5,"name":"zipped"})")),
                                  "application/octet-stream");
         },
         ErrorType::None, Is(""), "", Thing{5, "zipped"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The handler needs the server, which does not exist yet while its constructor takes the
        // handler. Capturing this pointer by reference lets the handler see the later assignment,
        // which happens before the first request is sent.
        LoopbackServer* self = nullptr;
        LoopbackServer server([&](const httplib::Request&, httplib::Response& response) {
            row.serve(*self, response);
        });
        self = &server;
        // The 1 s timeout keeps the row that never answers short; the other rows answer at once.
        const auto response = Send<Thing>(server.Url(""), 1);
        EXPECT_EQ(response.ErrorType(), row.errorType);
        row.checkMessage(response.ErrorMessage());
        EXPECT_EQ(response.ErrorCode(), row.errorCode);
        // Stops the test on a mismatch, so that the value below is read only when there is one.
        ASSERT_EQ(response.HasResponse(), row.value.has_value());
        if (row.value) {
            EXPECT_EQ(response.Response().id, row.value->id);
            EXPECT_EQ(response.Response().name, row.value->name);
        }
        const auto received = server.Received();
        // The server is new for each row, so a count of one also shows that a failure such as the
        // 500 or the timeout was not retried. Stopping here keeps received[0] valid.
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].path, "/game/api/thing");
        // The caller never sets this header, so it comes from the layers below. httplib compares
        // header names without regard to case.
        EXPECT_EQ(received[0].Header("accept-encoding"), "gzip");
    }
}

TEST_F(AuthorizedHttpRequestServiceTest, RefusedConnectionIsAWebRequestErrorWithoutMessageOrCode) {
    // The port was bound and closed again, so the connection is refused and no envelope exists to
    // supply a message or code.
    const auto response = Send<Thing>("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()));
    EXPECT_EQ(response.ErrorType(), ErrorType::WebRequestError);
    EXPECT_EQ(response.ErrorMessage(), "");
    EXPECT_EQ(response.ErrorCode(), "");
}

TEST_F(AuthorizedHttpRequestServiceTest, CancellingMidRequestYieldsRequestCanceled) {
    LoopbackServer* self = nullptr;
    LoopbackServer server([&](const httplib::Request&, httplib::Response& response) {
        self->HoldUntilReleased();
        Reply(response, 200, Envelope("null"));
    });
    self = &server;
    engine::async::CancellationSource source;
    auto task = Start<Thing>(server.Url(""), source.Token());
    // Waits until the server has recorded the request, so that the cancellation meets one already
    // in flight and not one still unsent. The handler records before it holds, so the count
    // reaches 1 while the answer is still withheld.
    ASSERT_TRUE(RunUntil([&] { return server.ReceivedCount() == 1; }, *client, *clock));
    source.Cancel();
    RunUntilCompleted(task, *client, *clock);
    EXPECT_EQ(task.GetResult().ErrorType(), ErrorType::RequestCanceled);
    EXPECT_EQ(task.GetResult().ErrorMessage(), "The operation was canceled.");
    EXPECT_EQ(task.GetResult().ErrorCode(), "");
    // Lets the held handler finish; the destructor would do the same before joining the thread.
    server.Release();
}

// For a string response a success hands over the whole body with its envelope, while an error is
// still parsed and yields the envelope's message, code and data.
TEST_F(AuthorizedHttpRequestServiceTest, TextResponsesAreTheRawBodyAndErrorsStillReadTheEnvelope) {
    const std::string body = Envelope(R"({"id":1,"name":"a"})");
    LoopbackServer ok(
        [&](const httplib::Request&, httplib::Response& response) { Reply(response, 200, body); });
    const auto text = Send<std::string>(ok.Url(""));
    EXPECT_EQ(text.ErrorType(), ErrorType::None);
    EXPECT_EQ(text.Response(), body);

    LoopbackServer refused([](const httplib::Request&, httplib::Response& response) {
        Reply(response, 401,
              Envelope(R"("denied")", "bad sig", std::string(ServerErrorCode::ApiSigException)));
    });
    const auto error = Send<std::string>(refused.Url(""));
    EXPECT_EQ(error.ErrorType(), ErrorType::WebRequestError);
    EXPECT_EQ(error.ErrorMessage(), "bad sig");
    EXPECT_EQ(error.ErrorCode(), "ApiSigException");
    // The data was the JSON string "denied" with quotes; getting it back without them shows that
    // it was parsed and not copied from the body.
    EXPECT_EQ(error.Response(), "denied");
}

}  // namespace
}  // namespace quendle::modules::service_http_authorized
