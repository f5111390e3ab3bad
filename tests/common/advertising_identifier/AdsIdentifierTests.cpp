/*
 * Tests providers that turn a platform SDK's answer into an advertising identifier and an enabled
 * flag. Desktop SDKs fed with JSON settings play the platform, and a small fake with scripted
 * answers shows when the platform is asked. A provider has an empty identifier until Initialize,
 * or a query made by IsEnabled, has fetched one. One test covers the desktop SDK itself, whose
 * generated identifier lives in its data folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "common/advertising_identifier/AdsIdentifierProvider.h"
#include "common/advertising_identifier/AndroidAdsIdentifierProvider.h"
#include "common/advertising_identifier/IOSAdsIdentifierProvider.h"
#include "sdk/advertising_id/DesktopAdvertisingIdSdk.h"
#include "sdk/tracking_transparency/DesktopTrackingTransparencySdk.h"
#include "support/TempFolder.h"

namespace quendle::common::advertising_identifier {
namespace {

using sdk::advertising_id::DesktopAdvertisingIdSdk;
using sdk::advertising_id::DesktopAdvertisingIdSettings;

// Settings of the wrong type are refused here with std::invalid_argument, before any SDK is built.
DesktopAdvertisingIdSettings Settings(const char* json) {
    return DesktopAdvertisingIdSettings::FromJson(nlohmann::ordered_json::parse(json));
}

// Limited tracking turns the flag off but leaves the identifier readable, so the two must be
// checked separately. An SDK error gives false and an empty identifier, while Initialize still
// completes successfully.
TEST(AndroidAdsIdentifierProvider, ReportsTheIdentifierAndEnabledExactlyWithoutLimitAdTracking) {
    struct Case {
        const char* settings;
        bool enabled;
        std::string id;
    };
    tests::TempFolder data;
    for (const Case& c :
         {Case{R"({"identifier": "38400000-8cf0-11bd-b23e-10b96e40000d"})", true,
               "38400000-8cf0-11bd-b23e-10b96e40000d"},
          Case{R"({"identifier": "38400000-8cf0-11bd-b23e-10b96e40000d", "limitAdTracking": true})",
               false, "38400000-8cf0-11bd-b23e-10b96e40000d"},
          Case{R"({"error": "no store services"})", false, ""}}) {
        AndroidAdsIdentifierProvider provider(
            std::make_shared<DesktopAdvertisingIdSdk>(Settings(c.settings), data.Path()));
        EXPECT_EQ(provider.AdsId(), "") << "nothing is read before the start-up";
        EXPECT_TRUE(provider.Initialize({}).IsCompletedSuccessfully()) << c.settings;
        EXPECT_EQ(provider.AdsId(), c.id) << c.settings;
        EXPECT_EQ(provider.IsEnabled(), c.enabled) << c.settings;
    }
}

// IsEnabled is what queries the SDK; AdsId returns what the last query left, which is why six
// reads make three calls. Call 1 is odd, so tracking is not limited and the flag is true with
// "id-1". Call 2 is even and gives false with "id-2". Call 3 throws, which gives false and clears
// the identifier.
TEST(AndroidAdsIdentifierProvider, AsksThePlatformAgainOnEveryRead) {
    class Flipping final : public sdk::advertising_id::IAdvertisingIdSdk {
    public:
        sdk::advertising_id::AdvertisingIdInfo GetAdvertisingIdInfo() override {
            ++calls;
            if (calls == 3) {
                throw std::runtime_error("the platform went away");
            }
            return {"id-" + std::to_string(calls), calls % 2 == 0};
        }
        int calls = 0;
    };
    auto sdk = std::make_shared<Flipping>();
    AndroidAdsIdentifierProvider provider(sdk);
    EXPECT_TRUE(provider.IsEnabled());
    EXPECT_EQ(provider.AdsId(), "id-1");
    EXPECT_FALSE(provider.IsEnabled());
    EXPECT_EQ(provider.AdsId(), "id-2");
    EXPECT_FALSE(provider.IsEnabled());
    EXPECT_EQ(provider.AdsId(), "") << "a failed query forgets the identifier";
    EXPECT_EQ(sdk->calls, 3);
}

TEST(DesktopAdvertisingIdSdk, MakesOneIdentifierPerDataFolderAndRecordsEveryQuery) {
    tests::TempFolder data;
    std::string first;
    {
        DesktopAdvertisingIdSdk sdk(Settings("{}"), data.Path());
        first = sdk.GetAdvertisingIdInfo().id;
        EXPECT_EQ(first.size(), 36U);
        // In the 36-character text form of a UUID, index 14 is the version digit, and 4 marks a
        // random one.
        EXPECT_EQ(first[14], '4');
        EXPECT_EQ(sdk.GetAdvertisingIdInfo().id, first);
    }
    // The first SDK has been destroyed by now, so the same identifier can only have come from the
    // data folder.
    DesktopAdvertisingIdSdk later(Settings("{}"), data.Path());
    EXPECT_EQ(later.GetAdvertisingIdInfo().id, first) << "kept across launches";
    std::ifstream requests(later.RequestsFile());
    int lines = 0;
    for (std::string line; std::getline(requests, line);) {
        ++lines;
    }
    // Two queries by the first SDK and one by the second, all in the same file: a new launch adds
    // to the record and does not start it afresh.
    EXPECT_EQ(lines, 3);
    EXPECT_THROW(Settings(R"({"limitAdTracking": "yes"})"), std::invalid_argument);
}

// With a denied answer the configured "ABC" must not get out; the SDK's ZeroIdentifier comes back
// in its place. The plain provider has no SDK and stays disabled and empty even after Initialize.
TEST(OtherProviders, FollowTheTrackingAnswerOrReportNothing) {
    using sdk::tracking_transparency::DesktopTrackingTransparencySdk;
    IOSAdsIdentifierProvider authorized(std::make_shared<DesktopTrackingTransparencySdk>(
        nlohmann::ordered_json::parse(R"({"status": "Authorized", "identifier": "ABC"})")));
    EXPECT_EQ(authorized.AdsId(), "");
    (void)authorized.Initialize({});
    EXPECT_TRUE(authorized.IsEnabled());
    EXPECT_EQ(authorized.AdsId(), "ABC");

    IOSAdsIdentifierProvider denied(std::make_shared<DesktopTrackingTransparencySdk>(
        nlohmann::ordered_json::parse(R"({"status": "Denied", "identifier": "ABC"})")));
    (void)denied.Initialize({});
    EXPECT_FALSE(denied.IsEnabled());
    EXPECT_EQ(denied.AdsId(), DesktopTrackingTransparencySdk::ZeroIdentifier);

    AdsIdentifierProvider none;
    EXPECT_TRUE(none.Initialize({}).IsCompletedSuccessfully());
    EXPECT_FALSE(none.IsEnabled());
    EXPECT_EQ(none.AdsId(), "");
}

}  // namespace
}  // namespace quendle::common::advertising_identifier
