#pragma once

#include "modules/service_http/HttpRequest.h"
#include "modules/service_http/HttpRequestData.h"

namespace quendle::modules::service_http {

/// Turns an `HttpRequestData` into an `HttpRequest`: the route as the URL, the content's field
/// JSON (compact) as the body, or no body without content. Stateless.
class DefaultRequestBuilder {
public:
    HttpRequest Build(const HttpRequestData& data) const;
};

}  // namespace quendle::modules::service_http
