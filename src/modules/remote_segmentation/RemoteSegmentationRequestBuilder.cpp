/*
 * Prepares the request data for fetching the configuration: a POST to the route from the settings,
 * made for the current user service and given a retry service. The constructor creates that retry
 * service once, and each Build call attaches it to fresh data.
 */
#include "modules/remote_segmentation/RemoteSegmentationRequestBuilder.h"

#include <stdexcept>
#include <utility>

#include "modules/service_http/RequestMethod.h"
#include "modules/service_http/RequestRetryService.h"
#include "modules/service_http_authorized/AuthorizedHttpRequestDataExtension.h"

namespace quendle::modules::remote_segmentation {

// Initialized at run time during program start, so a builder constructed by another file's static
// initializer could still find this pointer null.
const std::shared_ptr<const std::vector<int>> RemoteSegmentationRequestBuilder::Retries =
    std::make_shared<const std::vector<int>>(std::vector<int>{4, 4});

RemoteSegmentationRequestBuilder::RemoteSegmentationRequestBuilder(
    std::shared_ptr<RemoteSegmentationSettings> settings,
    std::shared_ptr<user_service::IUserService> userService)
    : _settings(std::move(settings)), _userService(std::move(userService)) {
    if (!_settings || !_userService) {
        throw std::invalid_argument(
            "RemoteSegmentationRequestBuilder needs the "
            "settings and the user service");
    }
    // Created after the null checks, so a refused construction never gets this far.
    _retryService = std::make_shared<service_http::RequestRetryService>(Retries);
}

service_http_authorized::AuthorizedHttpRequestData<service_http_authorized::AuthorizedRequest>
RemoteSegmentationRequestBuilder::Build() const {
    service_http_authorized::AuthorizedHttpRequestData<service_http_authorized::AuthorizedRequest>
        data(*_userService);
    // The route is read on each call, not stored at construction.
    data.AddRoute(_settings->ConfigRoute())
        .AddContent(service_http_authorized::AuthorizedRequest())
        .AddRequestMethod(service_http::RequestMethod::Post);
    service_http_authorized::AuthorizedHttpRequestDataExtension::AddRetryService(data,
                                                                                 _retryService);
    return data;
}

}  // namespace quendle::modules::remote_segmentation
