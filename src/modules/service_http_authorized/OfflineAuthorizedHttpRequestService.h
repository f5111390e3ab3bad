#pragma once

#include <string>

#include "modules/service_http_authorized/IAuthorizedHttpRequestService.h"

namespace quendle::modules::service_http_authorized {

/// The backend's request layer of a build that cannot reach the backend (its signing secret is
/// not set, for example): sends nothing and answers every request at once with
/// `WebRequestError`, the reason given at construction as the message and "0" as the code, as
/// an unreachable server would. The services above it (login, remote configuration) then go on
/// as they do offline.
class OfflineAuthorizedHttpRequestService final : public IAuthorizedHttpRequestService {
public:
    explicit OfflineAuthorizedHttpRequestService(std::string reason);

    using IAuthorizedHttpRequestService::Request;
    engine::async::Task<service_http::HttpResponse<std::any>> Request(
        service_http::HttpRequest httpRequest, const service_http::ResponseReader& reader,
        engine::async::CancellationToken token) override;

    const std::string& Reason() const { return _reason; }

private:
    std::string _reason;
};

}  // namespace quendle::modules::service_http_authorized
