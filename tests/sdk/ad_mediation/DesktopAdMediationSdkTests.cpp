/*
 * Runs the desktop ad mediation SDK on a clock that the tests move by hand and checks which
 * callbacks it raises, in what order and with what error codes. A test adjusts the settings,
 * builds the SDK, calls it, moves the clock past the configured delays and compares the log with
 * the expected text. CallbackLog collects what the SDK raises on its own thread, while
 * ScriptedPresenter keeps the events of the ad on screen so the test can click, reward or close
 * it. Settings must be changed before the SDK is built, and the log is read after Advance, which
 * waits for outstanding callbacks. The last tests parse the settings alone, without an SDK.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/ad_mediation/AutoCloseAdPresenter.h"
#include "sdk/ad_mediation/DesktopAdMediationSdk.h"
#include "sdk/desktop/JsonLinesFile.h"
#include "support/AsyncTestFixture.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace quendle::sdk::ad_mediation {
namespace {

/// Every callback the SDK raised, with the thread it came on.
class CallbackLog {
public:
    struct Entry {
        std::string name;
        std::string adUnitId;
        std::string detail;  // the network, the error code or the reward
        std::thread::id thread;
    };

    // The handlers capture this, so the log must stay alive for as long as the SDK can raise
    // callbacks. The reference to the callbacks is used only here and not kept, so the SDK itself
    // may be destroyed first.
    explicit CallbackLog(AdMediationCallbacks& callbacks) {
        // Each of these helpers takes a label and returns a handler that logs under it. The label
        // is captured as a bare pointer, which is enough because the callers pass string literals.
        auto ad = [this](const char* name) {
            return [this, name](const std::string& unit, const AdInfo& info) {
                Add(name, unit, info.networkName);
            };
        };
        auto error = [this](const char* name) {
            return [this, name](const std::string& unit, const ErrorInfo& info) {
                Add(name, unit, std::to_string(info.code));
            };
        };
        auto displayFailed = [this](const char* name) {
            return [this, name](const std::string& unit, const ErrorInfo& info, const AdInfo&) {
                Add(name, unit, std::to_string(info.code));
            };
        };
        // Revenue arrives through a pointer, and a null one is logged as "null" instead of being
        // dereferenced. std::to_string writes six decimals, so a revenue of 0.01 on NetA appears
        // as "NetA/INTER/0.010000".
        auto paid = [this](const char* name) {
            return [this, name](const std::string& unit, const AdInfo* info) {
                Add(name, unit,
                    info ? info->networkName + "/" + info->adFormat + "/" +
                               std::to_string(info->revenue)
                         : "null");
            };
        };
        callbacks.Sdk.OnSdkInitializedEvent.Subscribe(
            [this](const SdkConfiguration&) { Add("Initialized", "", ""); });
        callbacks.Banner.OnAdLoadedEvent.Subscribe(ad("BannerLoaded"));
        callbacks.Banner.OnAdLoadFailedEvent.Subscribe(error("BannerLoadFailed"));
        callbacks.Banner.OnAdClickedEvent.Subscribe(ad("BannerClicked"));
        callbacks.Banner.OnAdRevenuePaidEvent.Subscribe(paid("BannerPaid"));
        callbacks.Interstitial.OnAdLoadedEvent.Subscribe(ad("InterLoaded"));
        callbacks.Interstitial.OnAdLoadFailedEvent.Subscribe(error("InterLoadFailed"));
        callbacks.Interstitial.OnAdDisplayFailedEvent.Subscribe(
            displayFailed("InterDisplayFailed"));
        callbacks.Interstitial.OnAdDisplayedEvent.Subscribe(ad("InterDisplayed"));
        callbacks.Interstitial.OnAdHiddenEvent.Subscribe(ad("InterHidden"));
        callbacks.Interstitial.OnAdRevenuePaidEvent.Subscribe(paid("InterPaid"));
        callbacks.Rewarded.OnAdLoadedEvent.Subscribe(ad("VideoLoaded"));
        callbacks.Rewarded.OnAdLoadFailedEvent.Subscribe(error("VideoLoadFailed"));
        callbacks.Rewarded.OnAdDisplayFailedEvent.Subscribe(displayFailed("VideoDisplayFailed"));
        callbacks.Rewarded.OnAdDisplayedEvent.Subscribe(ad("VideoDisplayed"));
        callbacks.Rewarded.OnAdClickedEvent.Subscribe(ad("VideoClicked"));
        callbacks.Rewarded.OnAdHiddenEvent.Subscribe(ad("VideoHidden"));
        callbacks.Rewarded.OnAdReceivedRewardEvent.Subscribe(
            [this](const std::string& unit, const Reward& reward, const AdInfo&) {
                Add("VideoRewarded", unit, std::to_string(reward.amount) + " " + reward.label);
            });
        callbacks.Rewarded.OnAdRevenuePaidEvent.Subscribe(paid("VideoPaid"));
    }

    // Returns a copy made under the lock, so a test can go through it while the SDK's thread is
    // still adding entries.
    std::vector<Entry> Entries() const {
        std::lock_guard lock(_mutex);
        return _entries;
    }
    /// "Name(detail)" of each callback, in order.
    std::vector<std::string> Summary() const {
        std::vector<std::string> summary;
        // The lock is taken inside Entries() and not here: std::mutex is not recursive, so locking
        // it in both places would hang.
        for (const Entry& entry : Entries()) {
            summary.push_back(entry.name + "(" + entry.detail + ")");
        }
        return summary;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _entries.clear();
    }

private:
    // Runs on whichever thread raised the callback, so get_id() here is what lets a test tell the
    // SDK's thread from its own.
    void Add(std::string name, std::string unit, std::string detail) {
        std::lock_guard lock(_mutex);
        _entries.push_back(
            Entry{std::move(name), std::move(unit), std::move(detail), std::this_thread::get_id()});
    }

    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
};

/// A presenter the test plays the player for.
class ScriptedPresenter final : public IAdPresenter {
public:
    // Nothing closes by itself: the ad counts as on screen until the test fires an event through
    // current. Each call replaces current, so it belongs to the ad shown last, while shown keeps
    // them all.
    void ShowFullscreen(const PresentedAd& ad, FullscreenEvents events) override {
        shown.push_back(ad);
        current = std::move(events);
    }
    void ShowBanner(const PresentedBanner& banner, std::function<void()> onClicked) override {
        banners.push_back(banner);
        onBannerClicked = std::move(onClicked);
        bannerShown = true;
    }
    // Drops only the flag. The list of banners and the click handler stay, so a test can still
    // look at what was put up.
    void HideBanner() override { bannerShown = false; }

    std::vector<PresentedAd> shown;
    FullscreenEvents current;
    std::vector<PresentedBanner> banners;
    std::function<void()> onBannerClicked;
    bool bannerShown = false;
};

// Gives each test its own data folder, settings, presenter and SDK. The SDK is not built by the
// constructor, which leaves a test free to change the settings before it calls Create or
// Initialize.
class DesktopAdMediationSdkTest : public engine::async::testing::AsyncTest {
protected:
    DesktopAdMediationSdkTest() {
        settings.initializationDelaySeconds = 1.0;
        settings.interstitial.loadLatencySeconds = 2.0;
        // Two ads with different names and revenues, so a test can see which one filled a load.
        settings.interstitial.ads = {{"NetA", 0.01}, {"NetB", 0.02}};
        settings.rewarded.loadLatencySeconds = 2.0;
        settings.rewarded.ads = {{"VideoNet", 0.03}};
        settings.banner.loadLatencySeconds = 1.0;
        settings.banner.ads = {{"BannerNet", 0.001}};
        settings.rewardLabel = "coins";
        settings.rewardAmount = 5;
    }

    // Destroys the SDK while the log is still alive and before the base class tears down. Left to
    // the destructor, members would go in reverse order and the log would disappear first, though
    // the SDK's handlers point at it.
    void TearDown() override {
        sdk.reset();
        AsyncTest::TearDown();
    }

    // The log subscribes before any call is made on the SDK, so not even the initialisation
    // callback is missed. The connection is passed as a function that reads online, which lets a
    // test go offline after the SDK exists.
    void Create() {
        sdk = std::make_unique<DesktopAdMediationSdk>(settings, data.Path(), presenter,
                                                      [this] { return online; });
        log = std::make_unique<CallbackLog>(sdk->Callbacks());
    }
    // Moves the clock by exactly the 1.0 second delay set in the constructor, then clears the log
    // so that a test starts with no "Initialized" entry. A test that sets a longer delay would not
    // be initialised when this returns.
    void Initialize() {
        Create();
        sdk->SetSdkKey("secret-sdk-key");
        sdk->InitializeSdk();
        Advance(1.0);
        log->Clear();
    }
    // Waits for the callbacks after moving the clock, because they arrive on another thread and
    // the log could otherwise be read too early. Needs a live SDK.
    void Advance(double seconds) {
        clock->Advance(seconds, 0.05);
        sdk->WaitForCallbacks();
    }

    quendle::tests::TempFolder data;
    DesktopAdMediationSettings settings;
    std::shared_ptr<ScriptedPresenter> presenter = std::make_shared<ScriptedPresenter>();
    // Read through the function given to the SDK in Create, so changing it takes effect without
    // building a new SDK.
    bool online = true;
    std::unique_ptr<DesktopAdMediationSdk> sdk;
    std::unique_ptr<CallbackLog> log;
};

// The delay is 1.0 second: at 0.9 nothing has been raised, and at 0.9 + 0.2 = 1.1 the single
// callback is there.
TEST_F(DesktopAdMediationSdkTest, InitialisationIsAnsweredAfterItsDelayOnTheSdksOwnThread) {
    Create();
    sdk->SetSdkKey("secret-sdk-key");
    sdk->InitializeSdk();
    Advance(0.9);
    EXPECT_TRUE(log->Entries().empty());
    EXPECT_FALSE(sdk->IsInitialized());
    Advance(0.2);
    const auto entries = log->Entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].name, "Initialized");
    EXPECT_NE(entries[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(sdk->IsInitialized());
}

// With a latency of 2.0 seconds the ad is missing at 1.9 and ready at 2.1. The single log entry
// shows that the repeated load was ignored and did not queue a second one.
TEST_F(DesktopAdMediationSdkTest, ALoadIsFilledAfterItsLatencyByTheFormatsAdsInTurn) {
    Initialize();
    sdk->LoadInterstitial("inter");
    sdk->LoadInterstitial("inter");  // while loading: nothing more
    Advance(1.9);
    EXPECT_FALSE(sdk->IsInterstitialReady("inter"));
    Advance(0.2);
    EXPECT_TRUE(sdk->IsInterstitialReady("inter"));
    EXPECT_FALSE(sdk->IsRewardedAdReady("inter"));  // the unit is an interstitial
    EXPECT_EQ(log->Summary(), std::vector<std::string>{"InterLoaded(NetA)"});

    // Showing and closing uses up the NetA ad, so the next load has to fetch another and takes the
    // second in the list, NetB.
    sdk->ShowInterstitial("inter", std::nullopt, std::nullopt);
    presenter->current.onClosed();
    sdk->LoadInterstitial("inter");
    Advance(2.1);
    EXPECT_EQ(log->Summary().back(), "InterLoaded(NetB)");
}

// Why a load fails, and the code it fails with.
struct LoadFailureCase {
    // Becomes the last part of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores.
    const char* name;
    bool initialize;
    bool online;
    double fillRate;
    const char* expected;
};

class LoadFailureTest : public DesktopAdMediationSdkTest,
                        public ::testing::WithParamInterface<LoadFailureCase> {};

// The first load must give exactly the expected failure, and the second must give one more
// callback, which proves that the unit is not stuck in a loading state.
TEST_P(LoadFailureTest, FailsWithTheSdksCode) {
    settings.rewarded.fillRate = GetParam().fillRate;
    if (GetParam().initialize) {
        Initialize();
    } else {
        Create();
    }
    // Set after initialisation, so the connection is missing only for the load and the offline row
    // still has an initialised SDK.
    online = GetParam().online;
    sdk->LoadRewardedAd("video");
    Advance(2.1);
    EXPECT_EQ(log->Summary(), std::vector<std::string>{GetParam().expected});
    EXPECT_FALSE(sdk->IsRewardedAdReady("video"));
    log->Clear();
    sdk->LoadRewardedAd("video");  // a failed unit can load again
    Advance(2.1);
    EXPECT_EQ(log->Summary().size(), 1U);
}

// Each row breaks one condition and leaves the other two good, so the code can only come from that
// cause. For example, the uninitialised row is online with a fill rate of 1.0.
INSTANTIATE_TEST_SUITE_P(
    Causes, LoadFailureTest,
    ::testing::Values(LoadFailureCase{"NoFill", true, true, 0.0, "VideoLoadFailed(204)"},
                      LoadFailureCase{"NoNetwork", true, false, 1.0, "VideoLoadFailed(-1009)"},
                      LoadFailureCase{"NotInitialized", false, true, 1.0,
                                      "VideoLoadFailed(-5601)"}),
    [](const auto& info) { return info.param.name; });

// Follows one ad from load to close. Displayed and paid come from the show itself, while hidden
// waits until the test fires onClosed.
TEST_F(DesktopAdMediationSdkTest, AShownInterstitialIsDisplayedPaidAndHiddenWhenThePlayerClosesIt) {
    Initialize();
    sdk->LoadInterstitial("inter");
    Advance(2.1);
    log->Clear();
    sdk->ShowInterstitial("inter", std::nullopt, std::nullopt);
    // Checked without moving the clock: the presenter has been called by the time ShowInterstitial
    // returns.
    ASSERT_EQ(presenter->shown.size(), 1U);
    EXPECT_FALSE(presenter->shown[0].isRewarded);
    EXPECT_EQ(presenter->shown[0].networkName, "NetA");
    EXPECT_DOUBLE_EQ(presenter->shown[0].revenue, 0.01);
    // The ad is used up as soon as it is shown, not when it is closed.
    EXPECT_FALSE(sdk->IsInterstitialReady("inter"));
    Advance(0.05);
    EXPECT_EQ(log->Summary(),
              (std::vector<std::string>{"InterDisplayed(NetA)", "InterPaid(NetA/INTER/0.010000)"}));
    // A second show while one is on screen fails; so does one of an ad that is not loaded.
    sdk->ShowInterstitial("inter", std::nullopt, std::nullopt);
    presenter->current.onClosed();
    sdk->ShowInterstitial("inter", std::nullopt, std::nullopt);
    Advance(0.05);
    // Both refused shows give the same code, -24. Their places around "InterHidden" tell them
    // apart: the first was refused because an ad was on screen, the second because the only loaded
    // ad had been spent.
    EXPECT_EQ(log->Summary(),
              (std::vector<std::string>{"InterDisplayed(NetA)", "InterPaid(NetA/INTER/0.010000)",
                                        "InterDisplayFailed(-24)", "InterHidden(NetA)",
                                        "InterDisplayFailed(-24)"}));
}

// The test fires click, reward and close in that order and expects the callbacks in the same
// order, after displayed and paid. The reward of 5 and the label "coins" are joined both in the
// text given to the presenter and in the log.
TEST_F(DesktopAdMediationSdkTest, ARewardedAdGrantsItsRewardAndReportsClicks) {
    settings.rewardCountdownSeconds = 4.0;
    Initialize();
    sdk->LoadRewardedAd("video");
    Advance(2.1);
    log->Clear();
    sdk->ShowRewardedAd("video", std::nullopt, std::nullopt);
    ASSERT_EQ(presenter->shown.size(), 1U);
    EXPECT_TRUE(presenter->shown[0].isRewarded);
    EXPECT_EQ(presenter->shown[0].rewardCountdownSeconds, 4.0);
    EXPECT_EQ(presenter->shown[0].rewardText, "5 coins");
    presenter->current.onClicked();
    presenter->current.onRewardGranted();
    presenter->current.onClosed();
    Advance(0.05);
    EXPECT_EQ(log->Summary(),
              (std::vector<std::string>{
                  "VideoDisplayed(VideoNet)", "VideoPaid(VideoNet/REWARDED/0.030000)",
                  "VideoClicked(VideoNet)", "VideoRewarded(5 coins)", "VideoHidden(VideoNet)"}));
}

// A failure rate of 1.0 makes the show fail with the code from the settings. The presenter is
// never reached, nothing is reported as displayed, paid or hidden, and the ad is gone, so the unit
// must load again.
TEST_F(DesktopAdMediationSdkTest, ADisplayFailureUsesTheAdUp) {
    settings.interstitial.displayFailureRate = 1.0;
    settings.interstitial.displayErrorCode = -4205;
    Initialize();
    sdk->LoadInterstitial("inter");
    Advance(2.1);
    log->Clear();
    sdk->ShowInterstitial("inter", std::nullopt, std::nullopt);
    Advance(0.05);
    EXPECT_EQ(log->Summary(), std::vector<std::string>{"InterDisplayFailed(-4205)"});
    EXPECT_TRUE(presenter->shown.empty());
    EXPECT_FALSE(sdk->IsInterstitialReady("inter"));
}

// CreateBanner alone starts the load, and a ShowBanner that comes too early is remembered until
// the 1.0 second latency has passed. The paid callback follows the banner going up.
TEST_F(DesktopAdMediationSdkTest, ABannerAskedForBeforeItLoadedIsPutUpAndPaidWhenItLoads) {
    Initialize();
    sdk->CreateBanner("banner", AdViewPosition::TopCenter);
    sdk->SetBannerExtraParameter("banner", "adaptive_banner", "true");
    sdk->ShowBanner("banner");
    EXPECT_FALSE(presenter->bannerShown);
    Advance(1.1);
    ASSERT_TRUE(presenter->bannerShown);
    EXPECT_EQ(presenter->banners[0].position, AdViewPosition::TopCenter);
    EXPECT_EQ(log->Summary(), (std::vector<std::string>{"BannerLoaded(BannerNet)",
                                                        "BannerPaid(BannerNet/BANNER/0.001000)"}));
    presenter->onBannerClicked();
    sdk->HideBanner("banner");
    EXPECT_FALSE(presenter->bannerShown);
    sdk->ShowBanner("banner");  // loaded: up at once, a new impression
    EXPECT_TRUE(presenter->bannerShown);
    Advance(0.05);
    // The four entries are loaded, paid, clicked and paid again: the second ShowBanner earns
    // revenue without another load.
    EXPECT_EQ(log->Summary().size(), 4U);
    EXPECT_EQ(log->Summary()[2], "BannerClicked(BannerNet)");

    sdk->CreateBanner("banner", AdViewPosition::BottomCenter);  // a new banner view: hidden
    EXPECT_FALSE(presenter->bannerShown);
}

// The five lines are SetSdkKey, InitializeSdk, SetUserId, SetHasUserConsent and LoadInterstitial,
// the first two made by Initialize. An extra recorded call in that helper would shift the indexes
// below.
TEST_F(DesktopAdMediationSdkTest, EveryCallIsRecordedButTheSdkKeyItselfIsNot) {
    Initialize();
    sdk->SetUserId("af-0001");
    sdk->SetHasUserConsent(true);
    sdk->LoadInterstitial("inter");
    const auto lines = desktop::JsonLinesFile(sdk->CallsFile()).ReadAll();
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0]["call"], "SetSdkKey");
    EXPECT_EQ(lines[0]["sdkKeyGiven"], true);
    EXPECT_EQ(lines[3]["call"], "SetHasUserConsent");
    EXPECT_EQ(lines[4]["adUnitId"], "inter");
    EXPECT_EQ(sdk->CallsFile(), data.Path() / "sdk/ad_mediation/calls.jsonl");
    // Searches the raw text of the whole file, so the key is noticed in whatever line or member it
    // might appear.
    EXPECT_EQ(quendle::tests::ReadFile(sdk->CallsFile()).find("secret-sdk-key"), std::string::npos);
}

// The SDK is destroyed while a load is still pending, and the clock then moves 3.0 seconds, past
// the 2.0 second latency at which the load would have been answered.
TEST_F(DesktopAdMediationSdkTest, NothingIsRaisedAfterTheSdkIsDestroyed) {
    Initialize();
    sdk->LoadInterstitial("inter");
    CallbackLog* kept = log.get();
    sdk.reset();
    // Moves the clock directly, since the fixture's Advance would call WaitForCallbacks on the
    // destroyed SDK.
    clock->Advance(3.0);
    EXPECT_TRUE(kept->Entries().empty());
}

// The ad is rewarded at 0.5 seconds and closed at 1.0. After 0.7 seconds the reward is therefore
// the latest entry, and at 0.7 + 0.5 = 1.2 the ad is hidden, with no event fired by the test.
TEST_F(DesktopAdMediationSdkTest, TheAutoClosingPresenterRewardsAtTheCountdownAndClosesLater) {
    settings.rewardCountdownSeconds = 0.5;
    presenter = nullptr;
    auto automatic = std::make_shared<AutoCloseAdPresenter>(1.0);
    // Built here and not through Create, which would pass the scripted presenter. The connection
    // check is left to its default.
    sdk = std::make_unique<DesktopAdMediationSdk>(settings, data.Path(), automatic);
    log = std::make_unique<CallbackLog>(sdk->Callbacks());
    sdk->InitializeSdk();
    Advance(1.0);
    sdk->LoadRewardedAd("video");
    Advance(2.1);
    log->Clear();
    sdk->ShowRewardedAd("video", std::nullopt, std::nullopt);
    Advance(0.7);
    EXPECT_EQ(log->Summary().back(), "VideoRewarded(5 coins)");
    Advance(0.5);
    EXPECT_EQ(log->Summary().back(), "VideoHidden(VideoNet)");
    EXPECT_EQ(automatic->FullscreenCount(), 1);
}

// --- settings ----------------------------------------------------------------------------------

TEST(DesktopAdMediationSettingsTest, ReadsEveryMemberAndKeepsDefaultsForTheOthers) {
    // Gaps are left at three levels: no banner section, no ads in the rewarded section and no
    // revenue for network Y. Each must fall back to its own default.
    const auto settings = DesktopAdMediationSettings::FromJson(nlohmann::ordered_json::parse(R"({
        "initializationDelaySeconds": 2.5,
        "randomSeed": 42,
        "interstitial": {"loadLatencySeconds": 0.5, "fillRate": 0.25, "noFillErrorCode": 9,
                         "displayFailureRate": 0.5, "displayErrorCode": -7,
                         "ads": [{"networkName": "X", "revenue": 0.5}, {"networkName": "Y"}]},
        "rewarded": {"rewardCountdownSeconds": 1.5, "rewardLabel": "gems", "rewardAmount": 3}
    })"));
    EXPECT_EQ(settings.initializationDelaySeconds, 2.5);
    EXPECT_EQ(settings.randomSeed, 42U);
    EXPECT_EQ(settings.interstitial.loadLatencySeconds, 0.5);
    EXPECT_EQ(settings.interstitial.fillRate, 0.25);
    EXPECT_EQ(settings.interstitial.noFillErrorCode, 9);
    EXPECT_EQ(settings.interstitial.displayFailureRate, 0.5);
    EXPECT_EQ(settings.interstitial.displayErrorCode, -7);
    ASSERT_EQ(settings.interstitial.ads.size(), 2U);
    EXPECT_EQ(settings.interstitial.ads[1].networkName, "Y");
    EXPECT_EQ(settings.interstitial.ads[1].revenue, 0.0);
    EXPECT_EQ(settings.rewardCountdownSeconds, 1.5);
    EXPECT_EQ(settings.rewardLabel, "gems");
    EXPECT_EQ(settings.rewardAmount, 3);
    // Compared with a default-constructed object, so changing the default fill rate does not break
    // this check. The next line, in contrast, relies on the default rewarded list holding exactly
    // one ad.
    EXPECT_EQ(settings.banner.fillRate, DesktopAdMediationSettings{}.banner.fillRate);
    EXPECT_EQ(settings.rewarded.ads.size(), 1U);
}

struct SettingsFault {
    const char* name;
    const char* json;
};

class DesktopAdMediationSettingsFaultTest : public ::testing::TestWithParam<SettingsFault> {};

// Only std::invalid_argument passes. The JSON library's own parse and type exceptions do not
// derive from it, so a row must be well-formed JSON, and FromJson must not let a type error from
// the library escape.
TEST_P(DesktopAdMediationSettingsFaultTest, AWrongMemberIsAConfigurationFault) {
    EXPECT_THROW(
        DesktopAdMediationSettings::FromJson(nlohmann::ordered_json::parse(GetParam().json)),
        std::invalid_argument)
        << GetParam().json;
}

// Each row holds one fault. An empty ads list is refused, although leaving the member out keeps
// the default ads, and an error code of 1.5 is refused instead of being cut to 1.
INSTANTIATE_TEST_SUITE_P(
    Members, DesktopAdMediationSettingsFaultTest,
    ::testing::Values(
        SettingsFault{"NotAnObject", R"([])"},
        SettingsFault{"NegativeInitializationDelay", R"({"initializationDelaySeconds": -1})"},
        SettingsFault{"InitializationDelayAsText", R"({"initializationDelaySeconds": "soon"})"},
        SettingsFault{"NegativeRandomSeed", R"({"randomSeed": -3})"},
        SettingsFault{"FillRateAboveOne", R"({"interstitial": {"fillRate": 1.5}})"},
        SettingsFault{"BannerNotAnObject", R"({"banner": []})"},
        SettingsFault{"NegativeLoadLatency", R"({"rewarded": {"loadLatencySeconds": -0.1}})"},
        SettingsFault{"NoRewardedAds", R"({"rewarded": {"ads": []}})"},
        SettingsFault{"NegativeRevenue", R"({"rewarded": {"ads": [{"revenue": -1}]}})"},
        SettingsFault{"FractionalErrorCode", R"({"interstitial": {"noFillErrorCode": 1.5}})"},
        SettingsFault{"RewardLabelNotAText", R"({"rewarded": {"rewardLabel": 3}})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Parses the settings file in the source tree, so an edit there that FromJson would refuse fails
// here.
TEST(DesktopAdMediationSettingsTest, TheShippedSectionReads) {
    const auto text = quendle::tests::ReadFile(std::filesystem::path(QUENDLE_SOURCE_DIR) /
                                               "assets/configs/DesktopSdkSettings.json");
    const auto root = nlohmann::ordered_json::parse(text);
    // Must stop the test if the section is missing: root is const, and operator[] on a const JSON
    // object has undefined behaviour for an absent key.
    ASSERT_TRUE(root.contains(DesktopAdMediationSettings::SectionName));
    EXPECT_NO_THROW(
        DesktopAdMediationSettings::FromJson(root[DesktopAdMediationSettings::SectionName]));
}

}  // namespace
}  // namespace quendle::sdk::ad_mediation
