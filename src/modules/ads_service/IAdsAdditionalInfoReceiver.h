#pragma once

#include "engine/events/Event.h"
#include "modules/ads_service/AdElementType.h"
#include "modules/ads_service/AdsShowTryInfo.h"

namespace quendle::modules::ads_service {

/// Where the facts reported through IAdsAdditionalInfoExecutor can be listened to. Subscribing
/// and unsubscribing are safe from any thread; the events are raised on the reporting thread
/// (the main thread).
class IAdsAdditionalInfoReceiver {
public:
    virtual ~IAdsAdditionalInfoReceiver() = default;

    virtual engine::events::Event<AdElementType, const AdsShowTryInfo&>& AdElementDisplayed() = 0;
    virtual engine::events::Event<AdElementType, float>& AdElementLatencySetup() = 0;
};

}  // namespace quendle::modules::ads_service
