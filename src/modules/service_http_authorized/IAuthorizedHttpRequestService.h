#pragma once

#include "modules/service_http/IHttpRequestService.h"

namespace quendle::modules::service_http_authorized {

/// Sends signed backend requests (made by `AuthorizedRequestBuilder`) and unwraps the backend's
/// answer envelope: a success yields the envelope's "data" as the value; a failure yields the
/// envelope's "error"."message" and "error"."code" as `ErrorMessage` and `ErrorCode` (not the
/// HTTP status). Text responses (`Request<std::string>`) are the raw body, not unwrapped.
/// Otherwise as `IHttpRequestService`: every outcome is a response, never a failure.
class IAuthorizedHttpRequestService : public service_http::IHttpRequestService {};

}  // namespace quendle::modules::service_http_authorized
