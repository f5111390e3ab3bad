#pragma once

#include <memory>
#include <string>

#include "bootstrap/abstractions/IBootstrapInitialize.h"
#include "common/advertising_identifier/IAdsIdentifierProvider.h"
#include "logger/ILogger.h"
#include "sdk/advertising_id/IAdvertisingIdSdk.h"

namespace quendle::common::advertising_identifier {

/// The provider over the platform's advertising-id client. Every refresh asks the platform:
/// the identifier, and enabled exactly when limit-ad-tracking is off; a failing query is logged
/// as a warning and leaves the identifier empty and personalised ads disabled (it never fails
/// outward). `IsEnabled` refreshes on every read; `Initialize` (a start-up initializer)
/// refreshes once and completes at once. The logger comes from the log manager. Main thread.
class AndroidAdsIdentifierProvider final : public IAdsIdentifierProvider,
                                           public bootstrap::abstractions::IBootstrapInitialize {
public:
    explicit AndroidAdsIdentifierProvider(
        std::shared_ptr<sdk::advertising_id::IAdvertisingIdSdk> sdk);

    [[nodiscard]] bool IsEnabled() override;
    [[nodiscard]] const std::string& AdsId() const override { return _adsId; }

    engine::async::Task<void> Initialize(
        engine::async::CancellationToken cancellationToken) override;

private:
    void GetAndroidAdvertiserId();

    std::shared_ptr<sdk::advertising_id::IAdvertisingIdSdk> _sdk;
    std::shared_ptr<logger::ILogger> _logger;
    bool _isEnabled = false;
    std::string _adsId;
};

}  // namespace quendle::common::advertising_identifier
