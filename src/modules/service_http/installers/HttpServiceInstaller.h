#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "modules/service_http/HttpServiceConfiguration.h"

namespace quendle::modules::service_http::installers {

/// Registers the plain HTTP layer, given the module's settings:
/// - `IHttpRequestService`, single: `HttpService`, or, when `VerboseLoggingEnabled()`, a
///   `LoggerHttpServiceDecorator` around a new `HttpService` (with the container's logger);
/// - `DefaultRequestBuilder` as itself, single.
/// `HttpService` needs an `engine::http::IHttpClient` registered by the engine's installer.
class HttpServiceInstaller final : public engine::container::IInstaller {
public:
    explicit HttpServiceInstaller(HttpServiceConfiguration configuration = {})
        : _configuration(configuration) {}

    void InstallBindings(engine::container::DiContainer& container) override;

private:
    HttpServiceConfiguration _configuration;
};

}  // namespace quendle::modules::service_http::installers
