/*
 * Binds the HTTP request service and the default request builder in the container. The settings
 * are consulted once, while binding, to choose between the plain service and the logging one; both
 * are registered under the same interface, so users of it do not depend on the choice.
 */
#include "modules/service_http/installers/HttpServiceInstaller.h"

#include <memory>

#include "modules/service_http/DefaultRequestBuilder.h"
#include "modules/service_http/HttpService.h"
#include "modules/service_http/IHttpRequestService.h"
#include "modules/service_http/LoggerHttpServiceDecorator.h"

namespace quendle::modules::service_http::installers {

void HttpServiceInstaller::InstallBindings(engine::container::DiContainer& container) {
    if (_configuration.VerboseLoggingEnabled()) {
        container.Bind<IHttpRequestService>()
            .FromMethod([](const engine::container::InjectContext& request)
                            -> std::shared_ptr<IHttpRequestService> {
                auto& owner = request.Container();
                // Instantiated by its concrete type: asking the container for IHttpRequestService
                // here would lead back to this same binding.
                std::shared_ptr<IHttpRequestService> plain = owner.Instantiate<HttpService>();
                // Built by the container so that its logger is named after it.
                return owner.Instantiate<LoggerHttpServiceDecorator>(std::move(plain));
            })
            .AsSingle();
    } else {
        container.Bind<IHttpRequestService>().To<HttpService>().AsSingle();
    }
    container.Bind<DefaultRequestBuilder>().AsSingle();
}

}  // namespace quendle::modules::service_http::installers
