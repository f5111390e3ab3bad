#pragma once

#include <map>
#include <memory>
#include <string>

#include "modules/service_http/HttpRequestData.h"
#include "modules/service_http/IRequestRetryService.h"

namespace quendle::modules::service_http {

/// The settings of an `HttpRequestData` beyond route, content and method. Each returns the
/// record given, for chaining. The game's own requests set none of them today; they stay as the
/// only way a caller can set these.
struct DefaultHttpRequestDataExtension {
    /// Replaces the whole header dictionary (the default "defKey" entry goes; nothing merges).
    static HttpRequestData& AddHeader(HttpRequestData& data,
                                      std::map<std::string, std::string> header);
    static HttpRequestData& AddTimeoutSeconds(HttpRequestData& data, int timeoutSeconds);
    /// Throws std::invalid_argument for a null policy.
    static HttpRequestData& AddRetryService(
        HttpRequestData& data, std::shared_ptr<const IRequestRetryService> retryService);
};

}  // namespace quendle::modules::service_http
