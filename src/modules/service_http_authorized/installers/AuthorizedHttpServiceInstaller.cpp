/*
 * Checks the configuration once, at construction, and later hands that same shared object to the
 * container beside the request service and the request builder.
 */
#include "modules/service_http_authorized/installers/AuthorizedHttpServiceInstaller.h"

#include <stdexcept>
#include <utility>

#include "modules/service_http_authorized/AuthorizedHttpRequestService.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilder.h"
#include "modules/service_http_authorized/IAuthorizedHttpRequestService.h"

namespace quendle::modules::service_http_authorized::installers {

AuthorizedHttpServiceInstaller::AuthorizedHttpServiceInstaller(
    std::shared_ptr<AuthorizedRequestBuilderConfiguration> builderConfiguration)
    : _builderConfiguration(std::move(builderConfiguration)) {
    // The test reads the member because the parameter has already been moved from and is null here
    // for every caller. A null fails at this point, before any binding is made.
    if (!_builderConfiguration) {
        throw std::invalid_argument("AuthorizedHttpServiceInstaller needs a configuration");
    }
}

void AuthorizedHttpServiceInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.Bind<AuthorizedRequestBuilderConfiguration>().FromInstance(_builderConfiguration);
    container.Bind<IAuthorizedHttpRequestService>().To<AuthorizedHttpRequestService>().AsSingle();
    container.Bind<AuthorizedRequestBuilder>().AsSingle();
}

}  // namespace quendle::modules::service_http_authorized::installers
