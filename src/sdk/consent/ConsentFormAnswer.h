#pragma once

namespace quendle::sdk::consent {

/// The player's choice in the consent form.
enum class ConsentFormAnswer {
    Consent = 0,
    DoNotConsent = 1,
};

}  // namespace quendle::sdk::consent
