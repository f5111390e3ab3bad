#pragma once

#include "modules/ads_service/AdElementType.h"
#include "modules/ads_service/AdsShowTryInfo.h"

namespace quendle::modules::ads_service {

/// How elements and the service report facts about ads to whoever listens (the ads events
/// system). Reporting without a listener does nothing.
class IAdsAdditionalInfoExecutor {
public:
    virtual ~IAdsAdditionalInfoExecutor() = default;

    /// An attempt to show an ad of `type` ended as `info` says.
    virtual void AdElementDisplayed(AdElementType type, const AdsShowTryInfo& info) = 0;
    /// An ad of `type` loaded `seconds` (real time) after its load was requested.
    virtual void AdElementLatencySetup(AdElementType type, float seconds) = 0;
};

}  // namespace quendle::modules::ads_service
