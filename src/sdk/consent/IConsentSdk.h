#pragma once

#include <functional>
#include <optional>

#include "sdk/consent/ConsentRequestParameters.h"
#include "sdk/consent/FormError.h"

namespace quendle::sdk::consent {

/// The consent SDK: what our code calls of it. Called on the main thread; its callbacks arrive
/// on the main thread too, never inside the call that started them, and each at most once (an
/// unreachable consent server may never answer at all).
class IConsentSdk {
public:
    /// Called with no error on success, or with the SDK's error.
    using Completion = std::function<void(const std::optional<FormError>& error)>;

    virtual ~IConsentSdk() = default;

    /// Asks the consent server for this device's consent information.
    virtual void Update(const ConsentRequestParameters& parameters, Completion onUpdated) = 0;
    /// Shows the consent form when the updated information says one is required and calls
    /// `onDismissed` after the player closed it, or at once (in a later frame) when none is
    /// required.
    virtual void LoadAndShowConsentFormIfRequired(Completion onDismissed) = 0;
    /// Whether ads may be requested with the consent gathered so far.
    virtual bool CanRequestAds() const = 0;
    /// Forgets the consent stored on the device.
    virtual void Reset() = 0;
};

}  // namespace quendle::sdk::consent
