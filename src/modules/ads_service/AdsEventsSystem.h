#pragma once

#include <memory>

#include "engine/container/IDisposable.h"
#include "engine/events/EventSubscription.h"
#include "modules/ads_service/IAdsAdditionalInfoReceiver.h"
#include "modules/ads_service/IAdsEventsProvider.h"
#include "modules/analytics/IAdsAnalyticsTracker.h"

namespace quendle::modules::ads_service {

/// Reports every successful ad display as a show event: "banner_show" with "ads_removed", and
/// "interstitial_show" / "video_show" with "placement", "ads_removed" and "level_id". Failed
/// attempts are not reported. Main thread only.
class AdsEventsSystem final : public engine::container::IDisposable {
public:
    AdsEventsSystem(std::shared_ptr<analytics::IAdsAnalyticsTracker> adsAnalyticsTracker,
                    std::shared_ptr<IAdsAdditionalInfoReceiver> adsAdditionalInfo,
                    std::shared_ptr<IAdsEventsProvider> adsEventsProvider);
    ~AdsEventsSystem() override;

    /// Starts listening to the displayed reports; a second call changes nothing.
    void Init();
    void Dispose() override;

private:
    void OnAdTriedToShow(AdElementType type, const AdsShowTryInfo& info);

    std::shared_ptr<analytics::IAdsAnalyticsTracker> _adsAnalyticsTracker;
    std::shared_ptr<IAdsAdditionalInfoReceiver> _adsAdditionalIInfo;
    std::shared_ptr<IAdsEventsProvider> _adsEventsProvider;
    engine::events::EventSubscription _displayedSubscription;
};

}  // namespace quendle::modules::ads_service
