#pragma once

#include <functional>

#include "sdk/consent/ConsentFormAnswer.h"

namespace quendle::sdk::consent {

/// Shows the desktop consent simulator's form and reports the player's answer: a dialog in the
/// game window, or an automatic answer in headless runs and tests.
class IConsentFormPresenter {
public:
    virtual ~IConsentFormPresenter() = default;

    /// Shows the form. `onAnswered` is called once, on the main thread, when the player has
    /// answered; that may be many frames later, and never inside this call.
    virtual void Show(std::function<void(ConsentFormAnswer answer)> onAnswered) = 0;
};

}  // namespace quendle::sdk::consent
