/*
 * Setters that write straight into a request description's private fields, which they reach as a
 * friend, and hand the same object back, so a later call for a field replaces the earlier value.
 */
#include "modules/service_http/DefaultHttpRequestDataExtension.h"

#include <stdexcept>
#include <utility>

namespace quendle::modules::service_http {

HttpRequestData& DefaultHttpRequestDataExtension::AddHeader(
    HttpRequestData& data, std::map<std::string, std::string> header) {
    data._header = std::move(header);
    return data;
}

HttpRequestData& DefaultHttpRequestDataExtension::AddTimeoutSeconds(HttpRequestData& data,
                                                                    int timeoutSeconds) {
    data._timeoutSeconds = timeoutSeconds;
    return data;
}

HttpRequestData& DefaultHttpRequestDataExtension::AddRetryService(
    HttpRequestData& data, std::shared_ptr<const IRequestRetryService> retryService) {
    // Checked before the assignment, so after a throw the record still holds its earlier policy.
    if (!retryService) {
        throw std::invalid_argument("AddRetryService needs a retry policy");
    }
    data._retryService = std::move(retryService);
    return data;
}

}  // namespace quendle::modules::service_http
