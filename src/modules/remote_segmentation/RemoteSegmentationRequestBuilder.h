#pragma once

#include <memory>
#include <vector>

#include "modules/remote_segmentation/RemoteSegmentationSettings.h"
#include "modules/service_http/IRequestRetryService.h"
#include "modules/service_http_authorized/AuthorizedHttpRequestData.h"
#include "modules/service_http_authorized/AuthorizedRequest.h"
#include "modules/user_service/IUserService.h"

namespace quendle::modules::remote_segmentation {

/// Describes the configuration request: a POST of a bare `AuthorizedRequest`
/// (only "ts") to the settings' `ConfigRoute`, retried after 4 ms.
class RemoteSegmentationRequestBuilder {
public:
    /// The retry delays in milliseconds, shared by every builder.
    static const std::shared_ptr<const std::vector<int>> Retries;

    /// Throws std::invalid_argument for a null dependency.
    RemoteSegmentationRequestBuilder(std::shared_ptr<RemoteSegmentationSettings> settings,
                                     std::shared_ptr<user_service::IUserService> userService);

    /// A new request description carrying the user service's token as it is now.
    service_http_authorized::AuthorizedHttpRequestData<service_http_authorized::AuthorizedRequest>
    Build() const;

private:
    std::shared_ptr<RemoteSegmentationSettings> _settings;
    std::shared_ptr<user_service::IUserService> _userService;
    std::shared_ptr<const service_http::IRequestRetryService> _retryService;
};

}  // namespace quendle::modules::remote_segmentation
