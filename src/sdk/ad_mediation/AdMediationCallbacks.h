#pragma once

#include <string>

#include "sdk/ad_mediation/AdInfo.h"
#include "sdk/ad_mediation/ErrorInfo.h"
#include "sdk/ad_mediation/Reward.h"
#include "sdk/ad_mediation/SdkConfiguration.h"
#include "sdk/ad_mediation/SdkEvent.h"

namespace quendle::sdk::ad_mediation {

/// The mediation SDK's callback registry: the callbacks our code subscribes, per ad format.
/// Each carries the ad unit identifier first. The SDK may raise any of them on a thread other
/// than the main one; the revenue-paid callbacks carry no ad information (null) when the SDK
/// has none.
struct AdMediationCallbacks {
    using AdUnitId = const std::string&;

    struct SdkCallbacks {
        SdkEvent<const SdkConfiguration&> OnSdkInitializedEvent;
    };

    struct BannerCallbacks {
        SdkEvent<AdUnitId, const AdInfo&> OnAdLoadedEvent;
        SdkEvent<AdUnitId, const ErrorInfo&> OnAdLoadFailedEvent;
        SdkEvent<AdUnitId, const AdInfo&> OnAdClickedEvent;
        SdkEvent<AdUnitId, const AdInfo&> OnAdCollapsedEvent;
        SdkEvent<AdUnitId, const AdInfo&> OnAdExpandedEvent;
        SdkEvent<AdUnitId, const AdInfo*> OnAdRevenuePaidEvent;
    };

    struct InterstitialCallbacks {
        SdkEvent<AdUnitId, const AdInfo&> OnAdLoadedEvent;
        SdkEvent<AdUnitId, const ErrorInfo&> OnAdLoadFailedEvent;
        SdkEvent<AdUnitId, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
        SdkEvent<AdUnitId, const AdInfo&> OnAdHiddenEvent;
        SdkEvent<AdUnitId, const AdInfo&> OnAdDisplayedEvent;
        SdkEvent<AdUnitId, const AdInfo*> OnAdRevenuePaidEvent;
    };

    struct RewardedCallbacks {
        SdkEvent<AdUnitId, const AdInfo&> OnAdLoadedEvent;
        SdkEvent<AdUnitId, const ErrorInfo&> OnAdLoadFailedEvent;
        SdkEvent<AdUnitId, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
        SdkEvent<AdUnitId, const AdInfo&> OnAdDisplayedEvent;
        SdkEvent<AdUnitId, const AdInfo&> OnAdClickedEvent;
        SdkEvent<AdUnitId, const AdInfo&> OnAdHiddenEvent;
        SdkEvent<AdUnitId, const Reward&, const AdInfo&> OnAdReceivedRewardEvent;
        SdkEvent<AdUnitId, const AdInfo*> OnAdRevenuePaidEvent;
    };

    struct MRecCallbacks {
        SdkEvent<AdUnitId, const AdInfo*> OnAdRevenuePaidEvent;
    };

    SdkCallbacks Sdk;
    BannerCallbacks Banner;
    InterstitialCallbacks Interstitial;
    RewardedCallbacks Rewarded;
    MRecCallbacks MRec;
};

}  // namespace quendle::sdk::ad_mediation
