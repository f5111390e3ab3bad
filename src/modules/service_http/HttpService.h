#pragma once

#include <any>
#include <memory>
#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/http/HttpClientRequest.h"
#include "engine/http/HttpOutcome.h"
#include "engine/http/IHttpClient.h"
#include "modules/service_http/HttpRequest.h"
#include "modules/service_http/HttpResponse.h"
#include "modules/service_http/IHttpRequestService.h"
#include "modules/service_http/IRequestRetryService.h"
#include "modules/service_http/RequestParams.h"
#include "modules/service_http/ResponseReader.h"

namespace quendle::modules::service_http {

/// Sends requests through the engine's HTTP client and maps every outcome to a response:
///
/// | outcome                                        | ErrorType         | message       | code   |
/// |------------------------------------------------|-------------------|---------------|--------|
/// | status 200, body read (empty body: no value)   | None              | ""            | ""     |
/// | status 200, body not the expected JSON         | Unknown           | reader's text | ""     |
/// | any other status below 400 (201, 204, 3xx)     | RequestParseError | ""            | ""     |
/// | status 400 and above                           | WebRequestError   | the body      | status |
/// | no answer (refused, timeout, broken, ...)      | WebRequestError   | what arrived  | "0" *  |
/// | the token cancelled                            | RequestCanceled   | cancellation  | ""     |
///
/// (* the status of a partial answer when one had begun to arrive.)
///
/// A connection that could not be made at all (refused, unknown host: nothing was sent) is
/// sent again as the request's retry policy allows, after the granted delay in real time on the
/// frame clock (cancellable); when no retry is left it is reported as above. Nothing else is
/// retried. The body of an answer sent gzip-encoded is the decoded text.
///
/// Holds no state of its own between requests. Main thread only; the client must be polled by
/// the main loop for requests to progress.
class HttpService : public IHttpRequestService {
public:
    static constexpr int SuccessCode = 200;

    /// Throws std::invalid_argument for a null client.
    explicit HttpService(std::shared_ptr<engine::http::IHttpClient> client);

    using IHttpRequestService::Request;
    engine::async::Task<HttpResponse<std::any>> Request(
        HttpRequest httpRequest, const ResponseReader& reader,
        engine::async::CancellationToken token) override;

private:
    static engine::http::HttpClientRequest GetWebRequest(const RequestParams& requestParams);
    engine::async::Task<engine::http::HttpOutcome> SendWebRequest(
        const HttpRequest& httpRequest, engine::async::CancellationToken token);
    /// True when a retry was granted and its delay has passed.
    static engine::async::Task<bool> TryRequestRetry(const IRequestRetryService& retryService,
                                                     int retries,
                                                     engine::async::CancellationToken token);
    static HttpResponse<std::any> ParseResult(const engine::http::HttpOutcome& outcome,
                                              const ResponseReader& reader);

    std::shared_ptr<engine::http::IHttpClient> _client;
};

}  // namespace quendle::modules::service_http
