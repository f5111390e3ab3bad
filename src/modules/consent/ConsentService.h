#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/async/CancellationRegistration.h"
#include "logger/ILogger.h"
#include "modules/consent/ConsentSettings.h"
#include "modules/consent/IConsentService.h"
#include "sdk/consent/ConsentRequestParameters.h"
#include "sdk/consent/FormError.h"
#include "sdk/consent/IConsentSdk.h"

namespace quendle::modules::consent {

/// The consent flow over the consent SDK: request the consent information, let the SDK show
/// its form when one is required, and reduce the outcome to one ConsentStatus.
///
/// The SDK's callbacks only set fields; TryShow tests them once per frame. An answer that
/// arrives after the attempt was cancelled is ignored, and so is any answer meant for an
/// earlier attempt. Main thread only.
class ConsentService final : public IConsentService {
public:
    ConsentService(std::shared_ptr<logger::ILogger> logger,
                   std::shared_ptr<ConsentSettings> settings,
                   std::shared_ptr<sdk::consent::IConsentSdk> consentSdk);
    ~ConsentService() override;

    ConsentService(const ConsentService&) = delete;
    ConsentService& operator=(const ConsentService&) = delete;

    consent::ConsentStatus ConsentStatus() const override { return _consentStatus; }

    /// Yields the current status at once while an attempt runs (`Pending` or `Updated`);
    /// otherwise starts a new attempt (also after a finished one) and yields its outcome.
    engine::async::Task<consent::ConsentStatus> TryShow(
        bool isUserUnderAgeOfConsent, engine::async::CancellationToken token) override;

    void Reset() override;

    /// A request with only the under-age tag: what TryShow sends.
    sdk::consent::ConsentRequestParameters CreateRequest(bool isUserUnderAgeOfConsent) const;
    /// The same with debug settings (the debug geography and a copy of the test devices), for
    /// builds with the test mode on.
    sdk::consent::ConsentRequestParameters CreateTestRequest(bool isUserUnderAgeOfConsent) const;

private:
    /// Steps 2 to 4 of an attempt: pending, cancellation registered, information requested.
    engine::async::CancellationRegistration BeginAttempt(
        bool isUserUnderAgeOfConsent, const engine::async::CancellationToken& token);
    void OnConsentInfoUpdated(std::uint64_t attempt,
                              const std::optional<sdk::consent::FormError>& error);
    void OnConsentDismissed(std::uint64_t attempt,
                            const std::optional<sdk::consent::FormError>& error);

    consent::ConsentStatus _consentStatus = consent::ConsentStatus::NotInitialized;
    std::shared_ptr<logger::ILogger> _logger;
    std::shared_ptr<ConsentSettings> _settings;
    std::shared_ptr<sdk::consent::IConsentSdk> _consentSdk;
    bool _consentFlowCompleted = false;
    std::uint64_t _attempt = 0;
    // The SDK may call back after this service is gone; its callbacks check this first.
    std::shared_ptr<ConsentService*> _alive;
};

}  // namespace quendle::modules::consent
