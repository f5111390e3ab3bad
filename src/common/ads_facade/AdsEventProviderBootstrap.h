#pragma once

#include <memory>
#include <string_view>

#include "bootstrap/abstractions/IBootstrapInitialize.h"
#include "engine/prefs/IPreferenceStore.h"
#include "modules/ads_service/IAdsEventsProvider.h"

namespace quendle::common::ads_facade {

/// The stored ads-removed flag, read once at start-up: true when the integer under
/// "ads_removed" is not 0 (absent: 0). Nothing in the product writes it; it is only reported
/// with the ads events. Main thread.
class AdsEventProviderBootstrap final : public modules::ads_service::IAdsEventsProvider,
                                        public bootstrap::abstractions::IBootstrapInitialize {
public:
    static constexpr std::string_view AdsRemovedKey = "ads_removed";

    explicit AdsEventProviderBootstrap(std::shared_ptr<engine::prefs::IPreferenceStore> preferences)
        : _preferences(std::move(preferences)) {}

    bool IsAdsRemoved() const override { return _isAdsRemoved; }

    /// Completes at once.
    engine::async::Task<void> Initialize(
        engine::async::CancellationToken cancellationToken) override;

private:
    std::shared_ptr<engine::prefs::IPreferenceStore> _preferences;
    bool _isAdsRemoved = false;
};

}  // namespace quendle::common::ads_facade
