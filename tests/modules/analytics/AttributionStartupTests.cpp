/*
 * Checks how the attribution SDK is started and how its answers come back, using a recording SDK,
 * a real scene and a real device info object. The service looks up the keys for the running
 * platform, creates a listener node in the scene, passes that listener to the SDK's Init and then
 * calls Start. Answers given to the listener end up in the SDK's log, each with its own tag. Debug
 * mode is a separate call that Init does not make. A last test reads the shipped settings file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/DesktopDeviceInfo.h"
#include "engine/scene/Scene.h"
#include "modules/analytics/AppsflyerListener.h"
#include "modules/analytics/AppsflyerService.h"
#include "modules/analytics/installers/AppsflyerServiceInstaller.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace {

using namespace quendle::modules::analytics;
using quendle::engine::device::DesktopDeviceInfo;
using quendle::engine::device::DesktopDeviceOptions;
using quendle::engine::scene::Scene;
using quendle::modules::analytics::installers::AppsflyerServiceInstaller;
using quendle::tests::TempFolder;
using testing::ElementsAre;
using testing::Pair;

// Writes Init, Start and debug switches into one list, so their relative order can be checked.
// Sent events are dropped, since these tests look at startup alone.
class RecordingAttributionSdk final : public quendle::sdk::attribution::IAttributionSdk {
public:
    void Init(const std::optional<std::string>& key, const std::optional<std::string>& id,
              quendle::sdk::attribution::IAttributionConversionListener* l) override {
        calls.push_back("Init");
        developerKey = key;
        applicationId = id;
        listener = l;
    }
    void Start() override { calls.push_back("Start"); }
    void SendEvent(
        std::string_view,
        const std::optional<quendle::sdk::attribution::AttributionEventValues>&) override {}
    std::string GetAttributionId() override { return "id"; }
    void SetIsDebug(bool isDebug) override { calls.push_back(isDebug ? "Debug:on" : "Debug:off"); }
    void Log(std::string_view tag, std::string_view message) override {
        logged.emplace_back(std::string(tag), std::string(message));
    }

    std::vector<std::string> calls;
    std::optional<std::string> developerKey;
    std::optional<std::string> applicationId;
    // Not owned; it is kept to compare its address with the service's listener.
    quendle::sdk::attribution::IAttributionConversionListener* listener = nullptr;
    std::vector<std::pair<std::string, std::string>> logged;
};

// With Linux as the platform, two entries match: desktop-key comes before second-linux-key, so the
// tests can tell whether the first match wins.
AppsflyerModuleSettings SettingsFor(std::string platform, bool isDebugging = false) {
    AppsflyerModuleSettings settings;
    settings.platformSettings = {{"Android", "android-key", "com.example.android"},
                                 {std::move(platform), "desktop-key", "com.example.desktop"},
                                 {"Linux", "second-linux-key", "ignored"}};
    settings.isDebugging = isDebugging;
    return settings;
}

class AttributionStartupTest : public testing::Test {
protected:
    // Takes the settings by value, so a caller that passes a named object can go on using it.
    // Every service made in a test shares the same SDK and scene, and their calls end up in one
    // list.
    std::unique_ptr<AppsflyerService> Make(AppsflyerModuleSettings settings) {
        DesktopDeviceOptions options;
        // Keeps the device's data folder inside a temporary one that belongs to this test.
        options.dataFolder = data.Path();
        return std::make_unique<AppsflyerService>(
            std::make_shared<AppsflyerModuleSettings>(std::move(settings)), sdk,
            std::make_shared<DesktopDeviceInfo>(options), scene);
    }

    TempFolder data;
    std::shared_ptr<RecordingAttributionSdk> sdk = std::make_shared<RecordingAttributionSdk>();
    std::shared_ptr<Scene> scene = std::make_shared<Scene>();
};

TEST_F(AttributionStartupTest, InitMakesTheListenerObjectThenStartsTheSdkWithThePlatformsKeys) {
    auto service = Make(SettingsFor("Linux"));
    service->Init();

    // The list must match in full, so this also proves that Init makes no debug call.
    EXPECT_THAT(sdk->calls, ElementsAre("Init", "Start"));
    EXPECT_EQ(sdk->developerKey, "desktop-key");  // the first entry of the running platform
    EXPECT_EQ(sdk->applicationId, "com.example.desktop");
    ASSERT_NE(service->Listener(), nullptr);
    // The SDK gets the listener's address in Init, so the listener has to exist before that call.
    EXPECT_EQ(sdk->listener, service->Listener());
    quendle::engine::scene::Node* node = scene->Find("AppsflyerListener");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->IsPersistent());  // survives scene changes
    // The component on the node, the service's listener and the pointer held by the SDK must all
    // be the same object.
    EXPECT_EQ(node->GetComponent<AppsflyerListener>(), service->Listener());
}

TEST_F(AttributionStartupTest, APlatformWithoutEntryPassesAbsentKeyAndId) {
    AppsflyerModuleSettings settings;
    settings.platformSettings = {{"Android", "android-key", "com.example.android"}};
    auto service = Make(settings);
    service->Init();
    // A missing platform gives absent values and not empty strings, and startup goes through
    // without an exception.
    EXPECT_FALSE(sdk->developerKey.has_value());
    EXPECT_FALSE(sdk->applicationId.has_value());
    EXPECT_FALSE(settings.GetKey("IPhonePlayer").has_value());
    EXPECT_EQ(settings.GetId("Android"), "com.example.android");
}

TEST_F(AttributionStartupTest, TheListenerForwardsEachAnswerToTheSdkLogWithItsTag) {
    auto service = Make(SettingsFor("Linux"));
    service->Init();
    AppsflyerListener& listener = *service->Listener();
    // The test calls the listener directly, in the role of the SDK. Maps arrive in the log as JSON
    // text and error messages unchanged.
    listener.OnConversionDataSuccess({{"af_status", "Organic"}});
    listener.OnConversionDataFail("timeout");
    listener.OnAppOpenAttribution({{"link", "x"}});
    listener.OnAppOpenAttributionFailure("no link");
    EXPECT_THAT(sdk->logged,
                ElementsAre(Pair("didReceiveConversionData", R"({"af_status":"Organic"})"),
                            Pair("didReceiveConversionDataWithError", "timeout"),
                            Pair("onAppOpenAttribution", R"({"link":"x"})"),
                            Pair("onAppOpenAttributionFailure", "no link")));
}

TEST_F(AttributionStartupTest, DebuggingIsSwitchedOnlyByEnableDebuggingAndOnlyWhenSet) {
    auto quiet = Make(SettingsFor("Linux", false));
    quiet->Init();
    // The setting is false, so this call adds nothing to the list, not even a Debug:off.
    quiet->EnableDebugging();
    // This service is never initialised, so the single Debug:on after Init and Start can come only
    // from its EnableDebugging call.
    auto verbose = Make(SettingsFor("Linux", true));
    verbose->EnableDebugging();
    EXPECT_THAT(sdk->calls, ElementsAre("Init", "Start", "Debug:on"));
}

TEST(AppsflyerServiceInstallerTest, TheShippedSettingsAssetReadsAndAWrongOneIsAFault) {
    // Reads the real asset from the source tree, so an edit that breaks its format or drops the
    // Linux entry fails here.
    const auto installer = AppsflyerServiceInstaller::FromSettingsJson(
        quendle::tests::ReadFile(std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets" / "configs" /
                                 "AppsflyerModuleSettings.json"));
    EXPECT_TRUE(installer.Settings().GetKey("Linux").has_value());
    EXPECT_TRUE(installer.IsInstallOnProjectContext());
    EXPECT_EQ(installer.Order(), 0);
    // A text where a boolean belongs is rejected with an exception and not converted or ignored.
    EXPECT_THROW(AppsflyerServiceInstaller::FromSettingsJson(R"({"isDebugging": "yes"})"),
                 std::invalid_argument);
}

}  // namespace
