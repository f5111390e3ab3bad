/*
 * Copies a request description into a sendable request without altering it, so one description can
 * be built repeatedly; a missing route becomes an empty URL, and the retry policy is shared, not
 * cloned.
 */
#include "modules/service_http/DefaultRequestBuilder.h"

#include "utils/field_json/FieldJson.h"

namespace quendle::modules::service_http {

HttpRequest DefaultRequestBuilder::Build(const HttpRequestData& data) const {
    std::string body = data._content ? utils::field_json::Dump(*data._content) : std::string();
    return HttpRequest(RequestParams(data._route.value_or(std::string()), std::move(body),
                                     data._timeoutSeconds, data._requestMethod, data._header),
                       data._retryService);
}

}  // namespace quendle::modules::service_http
