#pragma once

#include <optional>
#include <string>

#include "sdk/ad_mediation/AdMediationCallbacks.h"
#include "sdk/ad_mediation/AdViewPosition.h"

namespace quendle::sdk::ad_mediation {

/// The ad-mediation SDK: what our code calls of it. The operations are called on the main
/// thread; the answers come through the callbacks of `Callbacks()`, which the SDK may raise on
/// another thread (see AdMediationCallbacks).
class IAdMediationSdk {
public:
    virtual ~IAdMediationSdk() = default;

    // --- privacy and start-up ---
    /// Passes the player's consent to personalised advertising.
    virtual void SetHasUserConsent(bool hasUserConsent) = 0;
    /// The application's SDK key (a setting of the studio's account: never logged).
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetIsAgeRestrictedUser(bool isAgeRestrictedUser) = 0;
    /// Starts the SDK; Sdk.OnSdkInitializedEvent follows when it is ready to load ads.
    virtual void InitializeSdk() = 0;

    // --- banner ---
    /// Creates the banner of `adUnitId` at `position` and starts loading it (hidden).
    virtual void CreateBanner(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // --- interstitial ---
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId,
                                  const std::optional<std::string>& placement,
                                  const std::optional<std::string>& customData) = 0;

    // --- rewarded ---
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId,
                                const std::optional<std::string>& placement,
                                const std::optional<std::string>& customData) = 0;

    /// The callback registry; it lives as long as the SDK.
    virtual AdMediationCallbacks& Callbacks() = 0;
};

}  // namespace quendle::sdk::ad_mediation
