#pragma once

#include <memory>

#include "logger/ILogger.h"
#include "modules/consent/ConsentService.h"
#include "modules/consent/ConsentSettings.h"
#include "modules/consent/IConsentService.h"
#include "sdk/consent/IConsentSdk.h"

namespace quendle::modules::consent {

/// Bounds the wait for the consent information, so that a slow or unreachable consent server
/// cannot hold up the start-up: when the information has not arrived after `TimeoutSeconds` of
/// real time, the inner attempt is abandoned and the status is `Canceled`. Once the information
/// has arrived the form is awaited for as long as the player takes. A time-out is logged as a
/// warning. Main thread only.
class ConsentTimeoutDecorator final : public IConsentService {
public:
    /// Builds its own inner ConsentService from the same logger, settings and SDK.
    ConsentTimeoutDecorator(std::shared_ptr<logger::ILogger> logger,
                            std::shared_ptr<ConsentSettings> settings,
                            std::shared_ptr<sdk::consent::IConsentSdk> consentSdk);

    consent::ConsentStatus ConsentStatus() const override {
        return _consentService->ConsentStatus();
    }

    /// Yields `Canceled` after the timeout; fails with OperationCanceledException when `token`
    /// is cancelled. While an attempt runs, yields the current status at once.
    engine::async::Task<consent::ConsentStatus> TryShow(
        bool isUserUnderAgeOfConsent, engine::async::CancellationToken token) override;

    void Reset() override { _consentService->Reset(); }

private:
    std::shared_ptr<logger::ILogger> _logger;
    std::unique_ptr<ConsentService> _consentService;
    std::shared_ptr<ConsentSettings> _settings;
};

}  // namespace quendle::modules::consent
