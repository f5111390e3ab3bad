#include <gtest/gtest.h>

#include <memory>

#include "engine/container/DiContainer.h"
#include "engine/http/HttpClient.h"
#include "engine/http/IHttpClient.h"
#include "modules/service_http/DefaultRequestBuilder.h"
#include "modules/service_http/HttpService.h"
#include "modules/service_http/HttpServiceConfiguration.h"
#include "modules/service_http/IHttpRequestService.h"
#include "modules/service_http/installers/HttpServiceInstaller.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::modules::service_http::installers {
namespace {

TEST(HttpServiceInstaller, InstallsThePlainServiceAndTheBuilderAsSingles) {
    engine::container::DiContainer container;
    container.Bind<engine::http::IHttpClient>().FromInstance(
        std::make_shared<engine::http::HttpClient>());
    // The asset's stored flag does not switch the logging decorator on.
    HttpServiceConfiguration configuration;
    ASSERT_TRUE(utils::field_json::Overlay(R"({"verboseLoggingEnabled":true})", configuration));
    container.Install<HttpServiceInstaller>(configuration);

    const auto service = container.Resolve<IHttpRequestService>();
    EXPECT_NE(dynamic_cast<HttpService*>(service.get()), nullptr);
    EXPECT_EQ(container.Resolve<IHttpRequestService>(), service);
    EXPECT_EQ(container.Resolve<DefaultRequestBuilder>(),
              container.Resolve<DefaultRequestBuilder>());
}

}  // namespace
}  // namespace quendle::modules::service_http::installers
