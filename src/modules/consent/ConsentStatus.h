#pragma once

namespace quendle::modules::consent {

/// Where the gathering of the player's privacy consent stands.
enum class ConsentStatus {
    NotInitialized = 0,               // no attempt yet
    GatheredRequestAdsAllowed = 1,    // flow finished; ads may be requested
    GatheredRequestAdsForbidden = 2,  // flow finished; ads may not be requested
    Pending = 3,                      // consent information requested, no answer yet
    Updated = 4,                      // consent information received; form shown if required
    Canceled = 5,                     // cancelled by the caller or by the timeout
    Error = 6,                        // the consent SDK reported an error
};

}  // namespace quendle::modules::consent
