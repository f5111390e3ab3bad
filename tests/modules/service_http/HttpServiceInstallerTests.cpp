/*
 * Installs the HTTP service module into a fresh container and checks which service class comes
 * out, once with the stored logging flag off and once with it on. The container needs a client and
 * a logger bound before the installer runs, and the test then resolves the service and the request
 * builder twice to show that both are shared instances.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/container/DiContainer.h"
#include "engine/http/HttpClient.h"
#include "engine/http/IHttpClient.h"
#include "logger/ILogger.h"
#include "logger/managers/LogManager.h"
#include "modules/service_http/DefaultRequestBuilder.h"
#include "modules/service_http/HttpService.h"
#include "modules/service_http/HttpServiceConfiguration.h"
#include "modules/service_http/IHttpRequestService.h"
#include "modules/service_http/LoggerHttpServiceDecorator.h"
#include "modules/service_http/installers/HttpServiceInstaller.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::modules::service_http::installers {
namespace {

TEST(HttpServiceInstaller, InstallsThePlainServiceOrItsLoggingDecoratorAndTheBuilderAsSingles) {
#ifdef QUENDLE_DEBUG_BUILD
    // The same macro picks the expected result at compile time, so one build covers two of the
    // four combinations of build kind and flag.
    constexpr bool developmentBuild = true;
#else
    constexpr bool developmentBuild = false;
#endif
    for (const bool storedFlag : {false, true}) {
        SCOPED_TRACE(storedFlag ? "stored flag on" : "stored flag off");
        engine::container::DiContainer container;
        container.Bind<engine::http::IHttpClient>().FromInstance(
            std::make_shared<engine::http::HttpClient>());
        container.Bind<logger::ILogger>().FromInstance(
            logger::managers::LogManager::GetLogger("HttpServiceInstallerTest"));
        // The asset's stored flag switches the logging decorator on in a development build only.
        HttpServiceConfiguration configuration;
        ASSERT_TRUE(utils::field_json::Overlay(
            storedFlag ? R"({"verboseLoggingEnabled":true})" : R"({"verboseLoggingEnabled":false})",
            configuration));
        container.Install<HttpServiceInstaller>(configuration);

        const auto service = container.Resolve<IHttpRequestService>();
        const bool decorated = developmentBuild && storedFlag;
        // The two casts are opposites, so exactly one class may match: a development build with
        // the flag on expects the decorator, while the other three combinations expect the plain
        // service.
        EXPECT_EQ(dynamic_cast<LoggerHttpServiceDecorator*>(service.get()) != nullptr, decorated);
        EXPECT_EQ(dynamic_cast<HttpService*>(service.get()) != nullptr, !decorated);
        EXPECT_EQ(container.Resolve<IHttpRequestService>(), service);
        EXPECT_EQ(container.Resolve<DefaultRequestBuilder>(),
                  container.Resolve<DefaultRequestBuilder>());
    }
}

}  // namespace
}  // namespace quendle::modules::service_http::installers
