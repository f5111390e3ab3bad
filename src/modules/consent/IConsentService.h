#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "modules/consent/ConsentStatus.h"

namespace quendle::modules::consent {

/// Gathers the player's privacy consent for advertising through the consent SDK. Main thread.
class IConsentService {
public:
    virtual ~IConsentService() = default;

    virtual consent::ConsentStatus ConsentStatus() const = 0;

    /// Refreshes the consent information, lets the SDK show its form when one is required and
    /// yields the resulting status. SDK errors are statuses, never failures. Cancelling `token`
    /// ends the attempt with OperationCanceledException (the status turns to `Canceled`). While
    /// an attempt runs, a second call yields the current status at once.
    virtual engine::async::Task<consent::ConsentStatus> TryShow(
        bool isUserUnderAgeOfConsent, engine::async::CancellationToken token) = 0;

    /// Forgets the consent stored on the device.
    virtual void Reset() = 0;
};

}  // namespace quendle::modules::consent
