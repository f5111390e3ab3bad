#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "bootstrap/abstractions/IBootstrapInitialize.h"
#include "common/advertising_identifier/IAdsIdentifierProvider.h"
#include "sdk/tracking_transparency/ITrackingTransparencySdk.h"

namespace quendle::common::advertising_identifier {

/// The provider over the app-tracking-transparency module: enabled exactly while tracking is
/// authorized (asked on every read); the identifier is read once, at `Initialize`. Not bound in
/// this application: it is the provider an iOS build binds in place of the Android one.
class IOSAdsIdentifierProvider final : public IAdsIdentifierProvider,
                                       public bootstrap::abstractions::IBootstrapInitialize {
public:
    explicit IOSAdsIdentifierProvider(
        std::shared_ptr<sdk::tracking_transparency::ITrackingTransparencySdk> sdk)
        : _sdk(std::move(sdk)) {
        if (!_sdk) {
            throw std::invalid_argument("IOSAdsIdentifierProvider: the tracking module is missing");
        }
    }

    [[nodiscard]] bool IsEnabled() override {
        return _sdk->GetTrackingAuthorizationStatus() ==
               sdk::tracking_transparency::TrackingAuthorizationStatus::Authorized;
    }
    [[nodiscard]] const std::string& AdsId() const override { return _adsId; }

    engine::async::Task<void> Initialize(engine::async::CancellationToken) override {
        _adsId = _sdk->GetIdentifierForAdvertising();
        return engine::async::Task<void>::CompletedTask();
    }

private:
    std::shared_ptr<sdk::tracking_transparency::ITrackingTransparencySdk> _sdk;
    std::string _adsId;
};

}  // namespace quendle::common::advertising_identifier
