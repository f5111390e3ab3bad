#pragma once

#include <any>
#include <memory>

#include "logger/ILogger.h"
#include "modules/service_http/HttpServiceDecorator.h"

namespace quendle::modules::service_http {

/// Logs every request and its response at Information level (errors at Error level), numbered
/// from 0 in the order they were started:
///
///     [0] Request Post : https://host/game/api/secure/login/device
///     [0] With data : {"request_data":{...},"sig":"..."}
///     [0] Response Post : https://host/game/api/secure/login/device
///     [0] Response data {"data":{"token":"***",...},...}
///
/// Secrets never reach the log: headers (which carry the access token) are not written, and in
/// bodies, values and error texts every JSON member named "token" or "facebook_access_token"
/// is written as "***". The response passes through unchanged. Main thread only (the counter is
/// not guarded).
class LoggerHttpServiceDecorator final : public HttpServiceDecorator {
public:
    /// Throws std::invalid_argument for a null service or logger.
    LoggerHttpServiceDecorator(std::shared_ptr<IHttpRequestService> httpRequestService,
                               std::shared_ptr<logger::ILogger> logger);

    using IHttpRequestService::Request;
    engine::async::Task<HttpResponse<std::any>> Request(
        HttpRequest httpRequest, const ResponseReader& reader,
        engine::async::CancellationToken token) override;

private:
    std::shared_ptr<logger::ILogger> _logger;
    int _counter = -1;
};

}  // namespace quendle::modules::service_http
