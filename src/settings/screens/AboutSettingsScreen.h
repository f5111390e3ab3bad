/*
 * Turns taps on three layout-assigned buttons into three parameterless events, so a listener
 * subscribes to the page and needs no access to its buttons. The layout fills the references
 * through `DescribeLayout`, then `Awake` ties each button to its event through `Connect`. The
 * scoped subscriptions keep those ties and belong to the page, so they end with it.
 */
#pragma once

#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace quendle::settings::screens {

/// The about page: privacy settings, the privacy policy and the terms of service. Each button's
/// tap raises its event (only when subscribed). Fields are set in the layout.
class AboutSettingsScreen : public engine::scene::Component {
public:
    engine::scene::Ref<engine::ui::Button> privacySettingsButton;
    engine::scene::Ref<engine::ui::Button> privacyPolicyButton;
    engine::scene::Ref<engine::ui::Button> termsOfServicesButton;

    engine::events::Event<> PrivacySettingsButtonClick;
    engine::events::Event<> PrivacyPolicyButtonClick;
    engine::events::Event<> TermsOfServiceButtonClick;

    // Each string is a key separate from the C++ member name: renaming a member leaves its key
    // unchanged.
    static void DescribeLayout(engine::layout::ComponentType<AboutSettingsScreen>& type) {
        type.Reference("privacySettingsButton", &AboutSettingsScreen::privacySettingsButton)
            .Reference("privacyPolicyButton", &AboutSettingsScreen::privacyPolicyButton)
            .Reference("termsOfServicesButton", &AboutSettingsScreen::termsOfServicesButton);
    }

protected:
    void Awake() override {
        Connect(privacySettingsButton, PrivacySettingsButtonClick, _privacySettingsClick);
        Connect(privacyPolicyButton, PrivacyPolicyButtonClick, _privacyPolicyClick);
        Connect(termsOfServicesButton, TermsOfServiceButtonClick, _termsClick);
    }

private:
    // An unset button is skipped, which leaves its subscription empty. The handler keeps a
    // reference to `event`, so the event must outlive the subscription.
    static void Connect(const engine::scene::Ref<engine::ui::Button>& button,
                        engine::events::Event<>& event,
                        engine::events::ScopedSubscription& subscription) {
        if (button) {
            subscription = button->OnClick.SubscribeScoped([&event] { event.Raise(); });
        }
    }

    // Declared after the events, so destroyed before them: no handler is left holding a dead
    // event.
    engine::events::ScopedSubscription _privacySettingsClick;
    engine::events::ScopedSubscription _privacyPolicyClick;
    engine::events::ScopedSubscription _termsClick;
};

}  // namespace quendle::settings::screens
