/*
 * Checks how a request record becomes a signed HTTP request, and how the settings behind it are
 * loaded. The builder tests give an AuthorizedRequestBuilder a configuration made in memory and
 * read path, body, headers and retry policy from the request it builds. The asset tests load the
 * game's JSON configuration with a lookup function in place of the process environment, so each
 * test decides which variables exist. The last test covers the rewriting of a URL's port alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "modules/service_http_authorized/AuthorizedHttpRequestData.h"
#include "modules/service_http_authorized/AuthorizedHttpRequestDataExtension.h"
#include "modules/service_http_authorized/AuthorizedRequest.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilder.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilderConfiguration.h"
#include "modules/service_http_authorized/RequestSigner.h"
#include "modules/user_service/UserService.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::modules::service_http_authorized {
namespace {

using service_http::HttpRequest;
using ::testing::HasSubstr;

struct Content : AuthorizedRequest {
    std::string name;
    int level = 0;
};
// The base is named as well, so that code walking the description can reach inherited members and
// not just name and level.
BOOST_DESCRIBE_STRUCT(Content, (AuthorizedRequest), (name, level))

std::shared_ptr<AuthorizedRequestBuilderConfiguration> Configuration(
    std::vector<EnvironmentConfiguration> environments, std::string endPoint = "magic-squares") {
    auto configuration = std::make_shared<AuthorizedRequestBuilderConfiguration>();
    configuration->environments = std::move(environments);
    configuration->gameEndPoint = std::move(endPoint);
    return configuration;
}

EnvironmentConfiguration Production(std::string url, std::string secret) {
    return EnvironmentConfiguration(Environment::Production, std::move(url), std::move(secret));
}

TEST(AuthorizedRequestBuilder, UrlIsServerThenEndPointThenRoute) {
    struct Row {
        std::string server, endPoint, route, url;
    };
    // The three parts are joined by slashes without any tidying: an empty end point still gets its
    // separators, hence the double slash in the second row.
    const std::vector<Row> rows = {
        {"http://127.0.0.1:8787", "magic-squares", "api/secure/login/device",
         "http://127.0.0.1:8787/magic-squares/api/secure/login/device"},
        {"https://backend.test", "", "api/configuration",
         "https://backend.test//api/configuration"},
    };
    user_service::UserService user;
    for (const auto& row : rows) {
        AuthorizedRequestBuilder builder(
            Configuration({Production(row.server, "s")}, row.endPoint));
        AuthorizedHttpRequestData<Content> data(user);
        data.AddRoute(row.route);
        EXPECT_EQ(builder.Build(data).RequestParams().Path(), row.url);
    }
}

TEST(AuthorizedRequestBuilder, SignsTheContentWithTheFirstProductionSecretForItsWholeLife) {
    // The development entry comes first to show that the choice goes by environment and not by
    // position; of the two production entries the earlier one wins.
    auto configuration = Configuration({
        EnvironmentConfiguration(Environment::Development, "http://dev.test", "dev-secret"),
        Production("http://first.test", "first-secret"),
        Production("http://second.test", "second-secret"),
    });
    AuthorizedRequestBuilder builder(configuration);
    user_service::UserService user;
    AuthorizedHttpRequestData<Content> data(user);
    Content content;
    content.name = "seven";
    content.level = 7;
    data.AddRoute("api/thing").AddContent(content);

    const HttpRequest first = builder.Build(data);
    const std::string contentText = utils::field_json::Write(content);
    // The signature is made over the exact text that goes into the envelope, so both must come
    // from the same written string.
    EXPECT_EQ(first.RequestParams().Content(),
              RequestSigner::WriteEnvelope(contentText,
                                           RequestSigner::Sign(contentText, "first-secret")));
    EXPECT_EQ(first.RequestParams().Path(), "http://first.test/magic-squares/api/thing");

    // Chosen once: a later change of the configuration does not move the builder.
    configuration->environments.erase(configuration->environments.begin() + 1);
    // The erased entry was the first production one, so a builder that looked again would now
    // answer with second.test.
    const HttpRequest second = builder.Build(data);
    EXPECT_EQ(second.RequestParams().Path(), first.RequestParams().Path());
    // Equal bodies also show that signing the same content again gives the same result.
    EXPECT_EQ(second.RequestParams().Content(), first.RequestParams().Content());
}

TEST(AuthorizedRequestBuilder, ARecordWithoutContentHasNoBodyAndNoSignature) {
    AuthorizedRequestBuilder builder(Configuration({Production("http://p.test", "s")}));
    user_service::UserService user;
    AuthorizedHttpRequestData<Content> data(user);
    data.AddRoute("api/thing");
    // No AddContent call means an empty body, not a signed envelope around an empty object.
    EXPECT_EQ(builder.Build(data).RequestParams().Content(), "");
}

TEST(AuthorizedRequestBuilder, WithoutAProductionEnvironmentBuildingIsAConfigurationFault) {
    // Construction succeeds even without a production entry; the fault appears only when a request
    // is built.
    AuthorizedRequestBuilder builder(Configuration(
        {EnvironmentConfiguration(Environment::Development, "http://dev.test", "dev-secret")}));
    user_service::UserService user;
    AuthorizedHttpRequestData<Content> data(user);
    data.AddRoute("api/thing").AddContent(Content{});
    EXPECT_THROW(builder.Build(data), std::runtime_error);
}

// The record takes the token in its constructor, so neither a later login nor a logout changes a
// record that already exists.
TEST(AuthorizedHttpRequestData, TheTokenHeaderIsTheTokenHeldWhenTheRecordIsMade) {
    AuthorizedRequestBuilder builder(Configuration({Production("http://p.test", "s")}));
    user_service::UserService user;
    // Made while no token is held; the header is then present but empty, not left out.
    const AuthorizedHttpRequestData<Content> beforeLogin(user);
    user.UpdateToken("token-1");
    AuthorizedHttpRequestData<Content> afterLogin(user);
    user.UpdateToken("token-2");
    // Clearing the token brings back the empty header for records made from here on, while
    // `afterLogin` keeps "token-1" through both updates.
    user.UpdateToken(std::nullopt);
    const AuthorizedHttpRequestData<Content> afterFlush(user);

    using Headers = std::map<std::string, std::string>;
    EXPECT_EQ(builder.Build(beforeLogin).RequestParams().Header(),
              (Headers{{"X-API-KEY", ""}, {"accept-encoding", "gzip"}}));
    EXPECT_EQ(builder.Build(afterLogin).RequestParams().Header(),
              (Headers{{"X-API-KEY", "token-1"}, {"accept-encoding", "gzip"}}));
    EXPECT_EQ(builder.Build(afterFlush).RequestParams().Header().at("X-API-KEY"), "");

    const HttpRequest defaults = builder.Build(afterLogin);
    EXPECT_EQ(defaults.RequestParams().Timeout(), 60);
    EXPECT_EQ(defaults.RequestParams().RequestMethod(), service_http::RequestMethod::Post);
    int delayMs = 0;
    EXPECT_TRUE(defaults.RetryService().RetryAvailable(0, delayMs));
    EXPECT_EQ(delayMs, 3);
    // Retry 2 would be the third, and the default list 3, 10, 20 grants only two.
    EXPECT_FALSE(defaults.RetryService().RetryAvailable(2, delayMs));

    // Replaces the whole header map: X-API-KEY and accept-encoding are gone afterwards, as the
    // check below shows. A caller that still needs them has to pass them along.
    AuthorizedHttpRequestDataExtension::AddHeader(afterLogin, {{"X-Other", "1"}});
    AuthorizedHttpRequestDataExtension::AddTimeoutSeconds(afterLogin, 5);
    afterLogin.AddRequestMethod(service_http::RequestMethod::Get);
    const HttpRequest changed = builder.Build(afterLogin);
    EXPECT_EQ(changed.RequestParams().Header(), (Headers{{"X-Other", "1"}}));
    EXPECT_EQ(changed.RequestParams().Timeout(), 5);
    EXPECT_EQ(changed.RequestParams().RequestMethod(), service_http::RequestMethod::Get);
}

// The game's configuration asset, and the settings it names in the environment.
class ConfigurationAssetTest : public ::testing::Test {
protected:
    // Returns null for an unset name, like std::getenv. The pointer refers to the string inside
    // `variables`, so it holds only until that entry is changed or erased, and the function must
    // not outlive the fixture.
    std::function<const char*(const char*)> GetEnvironment() const {
        return [this](const char* name) -> const char* {
            const auto it = variables.find(name);
            return it == variables.end() ? nullptr : it->second.c_str();
        };
    }
    AuthorizedRequestBuilderConfiguration LoadAsset() const {
        // Reads the asset again on every call, so a change to `variables` takes effect with the
        // next load. The path starts at the source directory and does not depend on where the test
        // is run.
        return AuthorizedRequestBuilderConfiguration::LoadFile(
            std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets" / "configs" /
                (std::string(AuthorizedRequestBuilderConfiguration::AssetKey) + ".json"),
            GetEnvironment());
    }

    // The secret is set from the start because loading fails without it; the port is left out
    // because it is optional.
    std::map<std::string, std::string> variables{{"QUENDLE_BACKEND_SECRET", "from-the-env"}};
};

TEST_F(ConfigurationAssetTest, TheAssetTakesItsSecretAndPortFromTheEnvironment) {
    variables["QUENDLE_BACKEND_PORT"] = "43210";
    const auto configuration = LoadAsset();
    EXPECT_EQ(configuration.GameEndPoint(), "magic-squares");
    ASSERT_EQ(configuration.Environments().size(), 1u);
    const auto& production = configuration.Environments()[0];
    EXPECT_EQ(production.Environment(), Environment::Production);
    EXPECT_EQ(production.ServerUrl(), "http://127.0.0.1:43210");
    EXPECT_EQ(production.Secret(), "from-the-env");
    // The secret is a setting, never part of what the record writes.
    EXPECT_THAT(utils::field_json::Write(configuration), ::testing::Not(HasSubstr("from-the-env")));

    variables.erase("QUENDLE_BACKEND_PORT");
    // Without the variable the port written in the asset stays.
    EXPECT_EQ(LoadAsset().Environments()[0].ServerUrl(), "http://127.0.0.1:8787");
}

TEST_F(ConfigurationAssetTest, MissingOrMalformedSettingsAreConfigurationFaultsThatSayWhatToSet) {
    variables.erase("QUENDLE_BACKEND_SECRET");
    try {
        LoadAsset();
        // Reached only if loading did not throw; it records the failure and lets the test go on.
        ADD_FAILURE() << "a missing secret was accepted";
    } catch (const std::runtime_error& error) {
        // The message has to name the variable, so that whoever reads it knows what to set.
        EXPECT_THAT(error.what(), HasSubstr("QUENDLE_BACKEND_SECRET"));
    }
    // Put back so that the port is the only thing wrong in the loop below.
    variables["QUENDLE_BACKEND_SECRET"] = "s";
    // Trailing letters, a leading blank and a sign are refused, and so are numbers outside 1 to
    // 65535, such as 0 and 70000.
    for (const char* port : {"80x", "0", "70000", "-1", " 80"}) {
        SCOPED_TRACE(port);
        variables["QUENDLE_BACKEND_PORT"] = port;
        EXPECT_THROW(LoadAsset(), std::runtime_error);
    }
    // Three kinds of bad text: no JSON at all, an environment number that is not accepted, and an
    // object where the list of environments belongs.
    for (const char* text : {"not json", R"({"environments":[{"environment":0}]})",
                             R"({"environments":{"environment":1}})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(AuthorizedRequestBuilderConfiguration::Load(text, GetEnvironment()),
                     std::runtime_error);
    }
}

TEST(EnvironmentConfiguration, ThePortSettingReplacesOrAddsThePortOfTheUrl) {
    struct Row {
        std::string url, expected;
    };
    // The colons inside [::1] belong to the address, so only the one after the bracket starts a
    // port: 443 becomes 5555 and /base is kept. A URL without a port gets one appended.
    for (const auto& row : std::vector<Row>{
             {"http://127.0.0.1:8787", "http://127.0.0.1:5555"},
             {"http://127.0.0.1", "http://127.0.0.1:5555"},
             {"https://[::1]:443/base", "https://[::1]:5555/base"},
         }) {
        EnvironmentConfiguration environment;
        environment.serverUrl = row.url;
        environment.portVariable = "PORT";
        // Answers every name with 5555, so the value of `portVariable` only needs to be non-empty.
        environment.ApplySettings([](const char*) { return "5555"; });
        EXPECT_EQ(environment.ServerUrl(), row.expected);
    }
}

}  // namespace
}  // namespace quendle::modules::service_http_authorized
