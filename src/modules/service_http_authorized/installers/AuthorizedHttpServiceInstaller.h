#pragma once

#include <memory>

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilderConfiguration.h"

namespace quendle::modules::service_http_authorized::installers {

/// Registers the backend's request layer, given its configuration (loaded from the asset with
/// `AuthorizedRequestBuilderConfiguration::Load`):
/// - the configuration as an instance;
/// - `IAuthorizedHttpRequestService` -> `AuthorizedHttpRequestService`, single (over the
///   `IHttpRequestService` of `HttpServiceInstaller`, which must be installed too);
/// - `AuthorizedRequestBuilder` as itself, single.
class AuthorizedHttpServiceInstaller final : public engine::container::IInstaller {
public:
    /// Throws std::invalid_argument for a null configuration.
    explicit AuthorizedHttpServiceInstaller(
        std::shared_ptr<AuthorizedRequestBuilderConfiguration> builderConfiguration);

    void InstallBindings(engine::container::DiContainer& container) override;

private:
    std::shared_ptr<AuthorizedRequestBuilderConfiguration> _builderConfiguration;
};

}  // namespace quendle::modules::service_http_authorized::installers
