#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Scene.h"
#include "sdk/consent/IConsentFormPresenter.h"
#include "sdk/consent/dialog/ConsentDialogTexts.h"

namespace quendle::sdk::consent::dialog {

/// The desktop consent simulator's form in the game window: a dimmed screen with a card, a
/// title, a message and the buttons "Consent" and "Do not consent". It is drawn over every
/// other layer and catches every tap until the player answers; the answer closes it (the
/// object goes at the end of that frame) and is reported once.
///
/// The form is the root "ConsentForm" of the scene; its buttons are "ConsentForm/Card/Consent"
/// and "ConsentForm/Card/DoNotConsent" (for the scripted driver). The scene is not owned and
/// must outlive the form. Main thread.
class ConsentDialogPresenter final : public IConsentFormPresenter {
public:
    static constexpr const char* RootName = "ConsentForm";
    /// Above the game's layers (the loading cover included).
    static constexpr int SortingOrder = 10000;

    explicit ConsentDialogPresenter(engine::scene::Scene& scene, ConsentDialogTexts texts = {});

    void Show(std::function<void(ConsentFormAnswer answer)> onAnswered) override;

private:
    engine::scene::Scene* _scene;
    ConsentDialogTexts _texts;
};

}  // namespace quendle::sdk::consent::dialog
