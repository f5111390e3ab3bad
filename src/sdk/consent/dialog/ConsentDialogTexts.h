#pragma once

#include <string>

namespace quendle::sdk::consent::dialog {

/// What the desktop consent form says. The real form's texts come from the consent SDK's
/// server; these stand in for them.
struct ConsentDialogTexts {
    std::string caption = "DESKTOP CONSENT SIMULATOR";
    std::string title = "Your privacy matters";
    std::string message =
        "We and our partners use data from this device to show you personalised ads and to "
        "measure how well they work. You can change your choice at any time in the privacy "
        "settings of the game.";
    std::string consent = "Consent";
    std::string doNotConsent = "Do not consent";
};

}  // namespace quendle::sdk::consent::dialog
