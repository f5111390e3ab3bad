#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "modules/service_http/IRequestRetryService.h"
#include "modules/service_http/RequestMethod.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::modules::service_http {

class DefaultRequestBuilder;
struct DefaultHttpRequestDataExtension;

/// A fluent description of one plain request, turned into an `HttpRequest` by
/// `DefaultRequestBuilder`. Its values are read only by the builder.
///
/// Defaults: no route, no content, POST, the one header "defKey": "defValue" (sent unless the
/// whole dictionary is replaced with `DefaultHttpRequestDataExtension::AddHeader`), a timeout of
/// `InternalTimeoutSeconds`, and a `RequestRetryService` over the shared list `Retries`.
class HttpRequestData {
public:
    static constexpr int InternalTimeoutSeconds = 60;

    /// The retry delays in milliseconds (3, 10, 20) shared by the default policy of every
    /// record.
    static const std::shared_ptr<const std::vector<int>> Retries;

    HttpRequestData();

    /// The full address of the request; it becomes the URL unchanged.
    HttpRequestData& AddRoute(std::string route);

    /// The body object, written as its field JSON (see utils/field_json/FieldJson.h) by the
    /// builder. TContent is a described record or any value field JSON writes.
    template <class TContent>
    HttpRequestData& AddContent(const TContent& content) {
        _content = utils::field_json::ToJson(content);
        return *this;
    }

    HttpRequestData& AddRequestMethod(service_http::RequestMethod requestMethod);

private:
    friend class DefaultRequestBuilder;
    friend struct DefaultHttpRequestDataExtension;

    std::optional<std::string> _route;
    std::optional<nlohmann::ordered_json> _content;
    service_http::RequestMethod _requestMethod = service_http::RequestMethod::Post;
    std::map<std::string, std::string> _header;
    int _timeoutSeconds = InternalTimeoutSeconds;
    std::shared_ptr<const IRequestRetryService> _retryService;
};

}  // namespace quendle::modules::service_http
