/*
 * Checks when a request is sent again, after what delay, and what ends the retries. A scripted
 * client stands in for the network and records each send, while the tests step the fixture's clock
 * in one millisecond frames, so delays can be checked to the exact frame. RequestRetryService is
 * also tested alone as the source of the delays, and the last test pins the defaults a request
 * gets when only its route is set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationSource.h"
#include "engine/http/IHttpClient.h"
#include "modules/service_http/DefaultHttpRequestDataExtension.h"
#include "modules/service_http/DefaultRequestBuilder.h"
#include "modules/service_http/HttpRequestData.h"
#include "modules/service_http/HttpService.h"
#include "modules/service_http/RequestRetryService.h"
#include "support/AsyncTestFixture.h"

namespace quendle::modules::service_http {
namespace {

using engine::async::CancellationToken;
using engine::async::Task;
using engine::http::HttpClientRequest;
using engine::http::HttpFailureReason;
using engine::http::HttpOutcome;

// A retry is granted while its number is at least 0 and below the last index of the list. With {3,
// 10, 20}, retry 0 waits 3 ms, retry 1 waits 10 ms and retry 2 is refused.
TEST(RequestRetryService, GrantsEveryDelayButTheLast) {
    struct Row {
        std::vector<int> delays;
        int retryNum;
        bool available;
        int delayMs;
    };
    // The edges are a negative number, a number past the end, an empty list, and a single delay,
    // which is also the last one and so grants nothing.
    const std::vector<Row> rows = {
        {{3, 10, 20}, 0, true, 3},  {{3, 10, 20}, 1, true, 10},  {{3, 10, 20}, 2, false, 0},
        {{3, 10, 20}, 3, false, 0}, {{3, 10, 20}, -1, false, 0}, {{}, 0, false, 0},
        {{5}, 0, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.delays.size() << " delays, retry " << row.retryNum);
        const RequestRetryService retry(std::make_shared<const std::vector<int>>(row.delays));
        // Starts at a value no row expects, so the 0 in the refused rows proves that a refusal
        // writes the delay too.
        int delayMs = -1;
        EXPECT_EQ(retry.RetryAvailable(row.retryNum, delayMs), row.available);
        EXPECT_EQ(delayMs, row.delayMs);
    }
}

/// Answers each send with the next scripted outcome, at once, and notes the frame clock's real
/// time of every send.
class ScriptedClient final : public engine::http::IHttpClient {
public:
    // Needs at least one outcome, because Send picks an element on every call.
    explicit ScriptedClient(std::vector<HttpOutcome> outcomes) : _outcomes(std::move(outcomes)) {}

    // Ignores the cancellation token, so a cancelled request in these tests is ended by the
    // service and not by the client.
    Task<HttpOutcome> Send(HttpClientRequest request, CancellationToken) override {
        // Recorded in seconds: a 3 ms delay shows as a difference of 0.003.
        sendTimes.push_back(engine::async::Scheduler::Current().Clock().RealTime());
        requests.push_back(std::move(request));
        // Relies on the request having been stored just above, so the count is at least 1. Past
        // the end of the script the last outcome repeats: with two outcomes, sends 1, 2 and 3 use
        // indexes 0, 1 and 1.
        const std::size_t index = std::min(requests.size(), _outcomes.size()) - 1;
        co_return _outcomes[index];
    }

    std::vector<double> sendTimes;
    std::vector<HttpClientRequest> requests;

private:
    std::vector<HttpOutcome> _outcomes;
};

// ConnectionFailed is the reason that these tests expect to be retried.
HttpOutcome Refused() {
    return HttpOutcome::Failed(HttpFailureReason::ConnectionFailed, "Connection refused");
}

// Sets only status and body, leaving the rest of the outcome at its defaults.
HttpOutcome Ok(std::string body) {
    HttpOutcome outcome;
    outcome.status = 200;
    outcome.body = std::move(body);
    return outcome;
}

class HttpServiceRetryTest : public engine::async::testing::AsyncTest {
protected:
    // Without a policy the request keeps the default delays of 3, 10 and 20 ms; a given policy
    // replaces them.
    HttpRequest Request(std::shared_ptr<const IRequestRetryService> retry = nullptr) {
        HttpRequestData data;
        // Never contacted, since the scripted client answers in place of a connection.
        data.AddRoute("http://127.0.0.1:9/answer");
        if (retry) {
            DefaultHttpRequestDataExtension::AddRetryService(data, std::move(retry));
        }
        return DefaultRequestBuilder().Build(data);
    }

    // Millisecond frames, so each send is seen on the first frame its delay allows.
    void Millisecond(int count = 1) { clock->Frames(count, 0.001); }
};

TEST_F(HttpServiceRetryTest, RefusedConnectionIsSentAgainAfterEachGrantedDelayOnTheFrameClock) {
    // One outcome is enough, as the client repeats it for every send.
    auto client = std::make_shared<ScriptedClient>(std::vector<HttpOutcome>{Refused()});
    HttpService service(client);
    auto task = service.Request<std::string>(Request(), {});

    // The first send happens within the call to Request, before a frame has run.
    ASSERT_EQ(client->sendTimes.size(), 1u);
    // Stops one frame short of the 3 ms delay; the next frame must trigger the second send.
    Millisecond(2);
    EXPECT_EQ(client->sendTimes.size(), 1u) << "the first retry waits 3 ms";
    Millisecond();
    ASSERT_EQ(client->sendTimes.size(), 2u);
    // Nine of the ten milliseconds of the second delay, counted from the second send and not from
    // the start.
    Millisecond(9);
    EXPECT_EQ(client->sendTimes.size(), 2u) << "the second retry waits 10 ms";
    Millisecond();
    ASSERT_EQ(client->sendTimes.size(), 3u);
    // The last delay of the list (20 ms) is never granted: the third refusal is the answer.
    ASSERT_TRUE(task.IsCompleted());
    // Well beyond the 20 ms of the last delay, so a third retry would show up here.
    Millisecond(50);
    EXPECT_EQ(client->sendTimes.size(), 3u);

    // Compared with a tolerance because the times are sums of floating point frame steps.
    EXPECT_NEAR(client->sendTimes[1] - client->sendTimes[0], 0.003, 1e-9);
    EXPECT_NEAR(client->sendTimes[2] - client->sendTimes[1], 0.010, 1e-9);
    const auto& response = task.GetResult();
    EXPECT_EQ(response.ErrorType(), ErrorType::WebRequestError);
    // The client's "Connection refused" text is not passed on to the caller.
    EXPECT_EQ(response.ErrorMessage(), "");
    EXPECT_EQ(response.ErrorCode(), "0");
}

TEST_F(HttpServiceRetryTest, ARetryThatGetsThroughIsTheAnswer) {
    auto client =
        std::make_shared<ScriptedClient>(std::vector<HttpOutcome>{Refused(), Ok("hello")});
    HttpService service(client);
    auto task = service.Request<std::string>(Request(), {});
    // Exactly the first delay, after which the second scripted outcome is returned.
    Millisecond(3);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(client->requests.size(), 2u);
    EXPECT_EQ(task.GetResult().ErrorType(), ErrorType::None);
    EXPECT_EQ(task.GetResult().Response(), "hello");
}

// A timeout, a lost connection and an oversized answer each end the request after a single send,
// with the same error type and code as a refusal.
TEST_F(HttpServiceRetryTest, OnlyConnectionsThatWereNeverMadeAreRetried) {
    for (const auto reason : {HttpFailureReason::Timeout, HttpFailureReason::ConnectionLost,
                              HttpFailureReason::TooLarge}) {
        SCOPED_TRACE(engine::http::HttpFailureReasonName(reason));
        auto client = std::make_shared<ScriptedClient>(
            std::vector<HttpOutcome>{HttpOutcome::Failed(reason, "failed")});
        HttpService service(client);
        auto task = service.Request<std::string>(Request(), {});
        // Longer than both granted delays together (3 + 10 ms), so a wrongly granted retry would
        // have been sent by now.
        Millisecond(30);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(client->requests.size(), 1u);
        EXPECT_EQ(task.GetResult().ErrorType(), ErrorType::WebRequestError);
        EXPECT_EQ(task.GetResult().ErrorCode(), "0");
    }
}

TEST_F(HttpServiceRetryTest, ThePolicyOfTheRequestDecides) {
    auto client = std::make_shared<ScriptedClient>(std::vector<HttpOutcome>{Refused()});
    HttpService service(client);
    // The only delay is also the last, so this policy grants no retry and the first refusal is the
    // answer. The task is therefore complete without any frame being run.
    auto noRetries = std::make_shared<RequestRetryService>(
        std::make_shared<const std::vector<int>>(std::vector<int>{100}));
    auto task = service.Request<std::string>(Request(noRetries), {});
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(client->requests.size(), 1u);
}

TEST_F(HttpServiceRetryTest, CancellingDuringARetryDelayEndsTheRequest) {
    auto client = std::make_shared<ScriptedClient>(std::vector<HttpOutcome>{Refused()});
    HttpService service(client);
    engine::async::CancellationSource source;
    auto task = service.Request<std::string>(Request(), source.Token());
    // One millisecond into the 3 ms delay, so the request is waiting between two sends when it is
    // cancelled.
    Millisecond();
    source.Cancel();
    // No frame runs after Cancel, so the wait has to end at once and not when the delay is over.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult().ErrorType(), ErrorType::RequestCanceled);
    // Runs past the time at which the retry was due, to show that it was dropped.
    Millisecond(30);
    EXPECT_EQ(client->requests.size(), 1u);
}

TEST(HttpRequestData, DefaultsBuildThePlainRequest) {
    HttpRequestData data;
    data.AddRoute("https://example.test/full/address?q=1");
    const HttpRequest request = DefaultRequestBuilder().Build(data);
    const RequestParams& params = request.RequestParams();
    EXPECT_EQ(params.Path(), "https://example.test/full/address?q=1");
    EXPECT_EQ(params.Content(), "");
    EXPECT_EQ(params.Timeout(), 60);
    EXPECT_EQ(params.RequestMethod(), RequestMethod::Post);
    // The default header is present only as long as no others are given; HttpServiceTests checks
    // the replacement.
    EXPECT_EQ(params.Header(), (std::map<std::string, std::string>{{"defKey", "defValue"}}));
    int delayMs = 0;
    // Retry 1 is the second one, so it gets the middle delay of the default list.
    EXPECT_TRUE(request.RetryService().RetryAvailable(1, delayMs));
    EXPECT_EQ(delayMs, 10);
    EXPECT_FALSE(request.RetryService().RetryAvailable(2, delayMs));
    // The shared default list; the timings in the retry tests above depend on these values.
    EXPECT_EQ(*HttpRequestData::Retries, (std::vector<int>{3, 10, 20}));
}

}  // namespace
}  // namespace quendle::modules::service_http
