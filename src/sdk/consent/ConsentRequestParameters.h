#pragma once

#include <optional>

#include "sdk/consent/ConsentDebugSettings.h"

namespace quendle::sdk::consent {

/// The parameters of a consent-information update.
struct ConsentRequestParameters {
    /// The player is under the age of consent.
    bool tagForUnderAgeOfConsent = false;
    /// Present only in test requests.
    std::optional<ConsentDebugSettings> consentDebugSettings;
};

}  // namespace quendle::sdk::consent
