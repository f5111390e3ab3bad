/*
 * Joins two interfaces over one pair of events: a call on the executor side raises an event, and
 * the receiver side hands out that same event for subscribing. Nothing is stored between calls.
 */
#pragma once

#include "engine/events/Event.h"
#include "modules/ads_service/IAdsAdditionalInfoExecutor.h"
#include "modules/ads_service/IAdsAdditionalInfoReceiver.h"

namespace quendle::modules::ads_service {

/// The event hub between the ads elements and service (which report) and the ads events system
/// (which listens).
class AdsAdditionalInfoCommand final : public IAdsAdditionalInfoExecutor,
                                       public IAdsAdditionalInfoReceiver {
public:
    void AdElementDisplayed(AdElementType type, const AdsShowTryInfo& info) override {
        _adElementDisplayed.Raise(type, info);
    }
    void AdElementLatencySetup(AdElementType type, float seconds) override {
        _adElementLatencySetup.Raise(type, seconds);
    }

    // Shares its name with the reporting method and differs by taking no arguments. It returns a
    // reference to the member, so Subscribe and a later Unsubscribe act on the same event.
    engine::events::Event<AdElementType, const AdsShowTryInfo&>& AdElementDisplayed() override {
        return _adElementDisplayed;
    }
    engine::events::Event<AdElementType, float>& AdElementLatencySetup() override {
        return _adElementLatencySetup;
    }

private:
    // The info travels by reference, so a handler that needs it after the call must copy it.
    engine::events::Event<AdElementType, const AdsShowTryInfo&> _adElementDisplayed;
    engine::events::Event<AdElementType, float> _adElementLatencySetup;
};

}  // namespace quendle::modules::ads_service
