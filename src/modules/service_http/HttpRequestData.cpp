/*
 * Gives a new request description its defaults and its chained setters, where a later call
 * replaces the earlier value.
 */
#include "modules/service_http/HttpRequestData.h"

#include <utility>

#include "modules/service_http/RequestRetryService.h"

namespace quendle::modules::service_http {

const std::shared_ptr<const std::vector<int>> HttpRequestData::Retries =
    std::make_shared<const std::vector<int>>(std::vector<int>{3, 10, 20});

// Each record makes its own policy object, yet all of them are built over the one `Retries` list.
HttpRequestData::HttpRequestData()
    : _header{{"defKey", "defValue"}},
      _retryService(std::make_shared<RequestRetryService>(Retries)) {}

HttpRequestData& HttpRequestData::AddRoute(std::string route) {
    _route = std::move(route);
    return *this;
}

HttpRequestData& HttpRequestData::AddRequestMethod(service_http::RequestMethod requestMethod) {
    _requestMethod = requestMethod;
    return *this;
}

}  // namespace quendle::modules::service_http
