/*
 * Checks how a device or social login becomes the HTTP request that goes out, and how the install
 * date is kept between starts. Each test turns a login info into request data and passes it
 * through a real AuthorizedRequestBuilder, so the assertions read the finished URL, token header
 * and JSON body. The storage belongs to the fixture and outlives the builders, so two builds in
 * one test stand for two starts of the game. Nothing is sent over the network.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "modules/login_service/LoginRequestDataBuilder.h"
#include "modules/login_service/LoginSettings.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilder.h"
#include "modules/user_service/UserService.h"
#include "support/FakeDevice.h"
#include "support/MemoryStorage.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::modules::login_service {
namespace {

using service_http_authorized::AuthorizedHttpRequestData;
using service_http_authorized::AuthorizedRequestBuilder;
using service_http_authorized::AuthorizedRequestBuilderConfiguration;
using service_http_authorized::Environment;
using tests::FakeDevice;
using tests::MemoryStorage;

// Whole seconds since the epoch, the unit of the install date. Tests read it before and after a
// build to bracket a date taken from the clock in between.
long long NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class LoginRequestDataBuilderTest : public ::testing::Test {
protected:
    // Each call makes a new builder and device over the same settings, user and storage, so what
    // one builder stores is there for the next.
    LoginRequestDataBuilder Builder() {
        auto device = std::make_shared<FakeDevice>();
        device->language = "Russian";
        return LoginRequestDataBuilder(settings, user, storage, device);
    }

    /// What is sent: the URL, the token header and the "request_data" member of the body.
    struct Sent {
        std::string url;
        std::string apiKey;
        // An ordered_json keeps the members as they were written; the plain json type would sort
        // them by name and hide their order.
        nlohmann::ordered_json requestData;
    };
    // Builds with a single production environment and parses the content back. at() throws when
    // the header or the member is absent, so a missing one cannot pass for an empty one.
    Sent Send(const AuthorizedHttpRequestData<LoginRequestData>& data) {
        auto configuration = std::make_shared<AuthorizedRequestBuilderConfiguration>();
        configuration->environments.emplace_back(Environment::Production, "http://127.0.0.1:1",
                                                 "s");
        configuration->gameEndPoint = "game";
        const auto request = AuthorizedRequestBuilder(configuration).Build(data);
        const auto body = nlohmann::ordered_json::parse(request.RequestParams().Content());
        return {request.RequestParams().Path(), request.RequestParams().Header().at("X-API-KEY"),
                body.at("request_data")};
    }

    std::shared_ptr<LoginSettings> settings = std::make_shared<LoginSettings>();
    std::shared_ptr<user_service::UserService> user = std::make_shared<user_service::UserService>();
    std::shared_ptr<MemoryStorage> storage = std::make_shared<MemoryStorage>();
};

TEST_F(LoginRequestDataBuilderTest, DeviceLoginCarriesTheDeviceAndTheCallersInfoInOrder) {
    // The flag is sent inverted: true here gives is_old false, and false in the social test gives
    // is_old true.
    const Sent sent = Send(Builder().Build(LoginInfo("af-123", true)));
    EXPECT_EQ(sent.url, "http://127.0.0.1:1/game/api/secure/login/device");
    // No token is stored yet, and the header is still present, with an empty value.
    EXPECT_EQ(sent.apiKey, "");

    std::vector<std::string> members;
    for (auto it = sent.requestData.begin(); it != sent.requestData.end(); ++it) {
        members.push_back(it.key());
    }
    // Comparing the names as one list fixes their order as well as their number, so an added,
    // dropped or moved member fails.
    EXPECT_EQ(members, (std::vector<std::string>{"ts", "facebook_access_token", "device_id",
                                                 "application_id", "appsflyer_id", "version",
                                                 "language", "platform", "install_date", "is_old",
                                                 "campaign", "traffic_type"}));
    const auto& data = sent.requestData;
    EXPECT_EQ(data["facebook_access_token"], "");
    EXPECT_EQ(data["device_id"], "device-0001");
    EXPECT_EQ(data["application_id"], "com.quendle.magicsquares");
    EXPECT_EQ(data["appsflyer_id"], "af-123");
    EXPECT_EQ(data["version"], "0.1.0");
    EXPECT_EQ(data["language"], "Russian");
    EXPECT_EQ(data["platform"], "Linux");
    EXPECT_EQ(data["is_old"], false);
    EXPECT_EQ(data["campaign"], "");
    EXPECT_EQ(data["traffic_type"], "");
}

TEST_F(LoginRequestDataBuilderTest, SocialLoginGoesToTheSocialRouteWithItsTokenAndAttribution) {
    // Differs from the default route, so the URL shows that the builder takes the route from the
    // settings.
    settings->routeSocial = "api/v2/social";
    // Two different tokens are in play: the user's goes in the header and the social one in the
    // body, so a mix-up would show.
    user->UpdateToken("earlier-token");
    const Sent sent =
        Send(Builder().Build(SocialLoginInfo("af-1", "spring", "paid", false, "social-token")));
    EXPECT_EQ(sent.url, "http://127.0.0.1:1/game/api/v2/social");
    EXPECT_EQ(sent.apiKey, "earlier-token");
    EXPECT_EQ(sent.requestData["facebook_access_token"], "social-token");
    EXPECT_EQ(sent.requestData["campaign"], "spring");
    EXPECT_EQ(sent.requestData["traffic_type"], "paid");
    EXPECT_EQ(sent.requestData["is_old"], true);
}

TEST_F(LoginRequestDataBuilderTest, TheFirstBuildStoresTheInstallDateAndLaterBuildsSendIt) {
    const long long before = NowSeconds();
    const Sent first = Send(Builder().Build(LoginInfo("af", true)));
    const long long after = NowSeconds();

    const long long installDate = first.requestData["install_date"].get<long long>();
    // Both bounds are inclusive because all three clock readings may fall within the same second.
    EXPECT_GE(installDate, before);
    EXPECT_LE(installDate, after);
    EXPECT_EQ(storage->values.at("install_date"), std::to_string(installDate));

    // A later start: a new builder over the same store.
    const Sent later = Send(Builder().Build(LoginInfo("af", false)));
    EXPECT_EQ(later.requestData["install_date"].get<long long>(), installDate);
    // One write for two builds: the second one found a usable date and left it alone.
    EXPECT_EQ(storage->writes, 1);

    // The two builds above may share a second, so equal dates alone prove little. A date long past
    // can only have come from the storage.
    storage->values["install_date"] = "1600000000";
    EXPECT_EQ(Send(Builder().Build(LoginInfo("af", false))).requestData["install_date"],
              1600000000);
}

TEST_F(LoginRequestDataBuilderTest, ADamagedInstallDateIsReplacedByTheCurrentTime) {
    // Each text fails as a whole number in its own way: no digits, a trailing letter, a leading
    // space, a fraction, and about 1e20, which is past the 64-bit limit of about 9.2e18.
    for (const char* damaged : {"abc", "12x", " 1600000000", "1.5", "99999999999999999999"}) {
        SCOPED_TRACE(damaged);
        storage->values["install_date"] = damaged;
        const long long before = NowSeconds();
        const Sent sent = Send(Builder().Build(LoginInfo("af", false)));
        const long long installDate = sent.requestData["install_date"].get<long long>();
        // A lenient parse would give 12 for "12x" or 1 for "1.5", far below the current time, and
        // fail here.
        EXPECT_GE(installDate, before);
        EXPECT_LE(installDate, NowSeconds());
        // The replacement is written back too, so the next start reads a valid date.
        EXPECT_EQ(storage->values.at("install_date"), std::to_string(installDate));
    }
}

TEST_F(LoginRequestDataBuilderTest, LoadAndSetDataStoresOnlyWhatAProducerGives) {
    auto builder = Builder();
    // With nothing stored and no producer the result is empty, and no empty entry is left behind.
    EXPECT_EQ(builder.LoadAndSetData("key"), "");
    EXPECT_EQ(storage->writes, 0);
    EXPECT_EQ(builder.LoadAndSetData("key", [] { return std::string("made"); }), "made");
    // The stored value wins over the second producer, so the write count stays at one.
    EXPECT_EQ(builder.LoadAndSetData("key", [] { return std::string("other"); }), "made");
    EXPECT_EQ(storage->writes, 1);
    EXPECT_EQ(builder.GetTargetPlatform(), "Linux");
}

}  // namespace
}  // namespace quendle::modules::login_service
