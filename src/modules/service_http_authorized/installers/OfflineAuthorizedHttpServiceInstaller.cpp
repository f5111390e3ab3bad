/*
 * Fills the container with the same three contracts as the online installer, but with a
 * configuration built on the spot and a request service that is given nothing except the failure
 * reason.
 */
#include "modules/service_http_authorized/installers/OfflineAuthorizedHttpServiceInstaller.h"

#include <memory>

#include "modules/service_http_authorized/AuthorizedRequestBuilder.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilderConfiguration.h"
#include "modules/service_http_authorized/IAuthorizedHttpRequestService.h"
#include "modules/service_http_authorized/OfflineAuthorizedHttpRequestService.h"

namespace quendle::modules::service_http_authorized::installers {

void OfflineAuthorizedHttpServiceInstaller::InstallBindings(
    engine::container::DiContainer& container) {
    // Made anew on each call, so two containers set up by one installer do not share a
    // configuration.
    auto configuration = std::make_shared<AuthorizedRequestBuilderConfiguration>();
    configuration->environments.emplace_back(Environment::Production, "", "");
    container.Bind<AuthorizedRequestBuilderConfiguration>().FromInstance(configuration);
    // The service is built here, during installation, because its reason is a plain string held by
    // this installer.
    container.Bind<IAuthorizedHttpRequestService>().FromInstance(
        std::make_shared<OfflineAuthorizedHttpRequestService>(_reason));
    container.Bind<AuthorizedRequestBuilder>().AsSingle();
}

}  // namespace quendle::modules::service_http_authorized::installers
