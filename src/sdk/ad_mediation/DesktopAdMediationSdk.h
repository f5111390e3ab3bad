#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/async/CancellationSource.h"
#include "sdk/ad_mediation/CallbackThread.h"
#include "sdk/ad_mediation/DesktopAdMediationSettings.h"
#include "sdk/ad_mediation/IAdMediationSdk.h"
#include "sdk/ad_mediation/IAdPresenter.h"
#include "sdk/desktop/JsonLinesFile.h"

namespace quendle::sdk::ad_mediation {

/// The ad-mediation SDK on the desktop, behaving as its settings say
/// (DesktopAdMediationSettings):
///
/// - InitializeSdk answers after `initializationDelaySeconds` of real time.
/// - A load answers after the format's `loadLatencySeconds`: with no network (the reachability
///   query says so) it fails with code -1009; otherwise it is filled with the format's
///   `fillRate`, by the format's next ad in turn (its network and revenue), or fails with
///   `noFillErrorCode`. A load while the unit is loading, ready or showing changes nothing.
///   A banner loads when it is created.
/// - Showing a ready interstitial or rewarded ad fails with `displayErrorCode` at the format's
///   `displayFailureRate` (the ad is used up); otherwise the presenter shows it and the SDK
///   reports it displayed and paid, then clicked, rewarded (rewarded ads, after their countdown)
///   and hidden as the presenter tells. Showing an ad that is not ready fails with code -24.
/// - A banner that is loaded and asked to show is put up by the presenter and paid for each
///   time it appears.
///
/// Every operation is recorded as a line of `<data>/sdk/ad_mediation/calls.jsonl`
/// (`{"time", "call", ...}`; the SDK key itself is never written). Callbacks are raised on a
/// thread of the simulator's own (CallbackThread), never on the main thread, as the real SDK
/// raises them; WaitForCallbacks lets a test wait for them. Operations are main-thread only
/// and need a current scheduler (std::logic_error otherwise). No callback is raised after the
/// simulator is destroyed.
class DesktopAdMediationSdk final : public IAdMediationSdk {
public:
    /// `isNetworkReachable` answers whether the device is online (null: always).
    DesktopAdMediationSdk(DesktopAdMediationSettings settings,
                          const std::filesystem::path& dataFolder,
                          std::shared_ptr<IAdPresenter> presenter,
                          std::function<bool()> isNetworkReachable = {});
    ~DesktopAdMediationSdk() override;

    DesktopAdMediationSdk(const DesktopAdMediationSdk&) = delete;
    DesktopAdMediationSdk& operator=(const DesktopAdMediationSdk&) = delete;

    void SetHasUserConsent(bool hasUserConsent) override;
    void SetSdkKey(const std::string& sdkKey) override;
    void SetUserId(const std::string& userId) override;
    void SetIsAgeRestrictedUser(bool isAgeRestrictedUser) override;
    void InitializeSdk() override;

    void CreateBanner(const std::string& adUnitId, AdViewPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId, const std::optional<std::string>& placement,
                          const std::optional<std::string>& customData) override;

    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId, const std::optional<std::string>& placement,
                        const std::optional<std::string>& customData) override;

    AdMediationCallbacks& Callbacks() override { return _callbacks; }

    /// Blocks until every callback the simulator has queued so far has been raised (tests).
    void WaitForCallbacks() { _callbackThread.WaitIdle(); }

    bool IsInitialized() const noexcept { return _initialized; }
    const std::filesystem::path& CallsFile() const noexcept { return _calls.Path(); }

private:
    enum class Format { Banner, Interstitial, Rewarded };
    enum class UnitState { Idle, Loading, Ready, Showing };

    struct Unit {
        Format format = Format::Interstitial;
        UnitState state = UnitState::Idle;
        AdInfo ad;
        std::uint64_t generation = 0;  // a recreated banner ignores its old load
        // Banner only.
        AdViewPosition position = AdViewPosition::BottomCenter;
        bool wantsShown = false;
        bool onScreen = false;
        std::map<std::string, std::string> extraParameters;
    };

    const DesktopAdMediationSettings::Format& SettingsOf(Format format) const;
    Unit& UnitOf(const std::string& adUnitId, Format format);
    void Record(nlohmann::ordered_json line);
    void StartLoad(const std::string& adUnitId, Unit& unit);
    void FinishLoad(const std::string& adUnitId, std::uint64_t generation);
    void ShowFullscreen(const std::string& adUnitId, Format format);
    void OnFullscreenClosed(const std::string& adUnitId);
    void PutUpBanner(const std::string& adUnitId, Unit& unit);
    bool Draw(double probability);
    /// Runs `action` on the main thread after `seconds` of real time, unless the SDK is gone.
    void After(double seconds, std::function<void()> action);
    /// Raises a callback on the callback thread.
    void Deliver(std::function<void(AdMediationCallbacks&)> raise);

    DesktopAdMediationSettings _settings;
    desktop::JsonLinesFile _calls;
    std::shared_ptr<IAdPresenter> _presenter;
    std::function<bool()> _isNetworkReachable;
    AdMediationCallbacks _callbacks;
    std::mt19937 _random;
    std::map<Format, std::size_t> _nextAd;
    std::map<std::string, Unit> _units;
    std::string _sdkKey;
    bool _initializing = false;
    bool _initialized = false;
    std::optional<std::string> _fullscreenShowing;
    engine::async::CancellationSource _lifetime;
    std::shared_ptr<bool> _alive;
    // Last: destroyed first, so no callback runs while the members above go away.
    CallbackThread _callbackThread;
};

}  // namespace quendle::sdk::ad_mediation
