/*
 * Republishes the taps of two optional buttons as page events. `DescribeLayout` names the button
 * references for the layout, and `Awake` subscribes to the buttons that were set, storing each
 * subscription in the page.
 */
#pragma once

#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace quendle::settings::screens {

/// The privacy page: delete my data and ads preferences. Each button's tap raises its event
/// (only when subscribed). Fields are set in the layout.
class PrivacySettingsScreen : public engine::scene::Component {
public:
    engine::scene::Ref<engine::ui::Button> deleteDataButton;
    engine::scene::Ref<engine::ui::Button> adsPreferencesButton;

    engine::events::Event<> DeleteDataButtonClick;
    engine::events::Event<> AdsPreferencesButtonClick;

    static void DescribeLayout(engine::layout::ComponentType<PrivacySettingsScreen>& type) {
        type.Reference("deleteDataButton", &PrivacySettingsScreen::deleteDataButton)
            .Reference("adsPreferencesButton", &PrivacySettingsScreen::adsPreferencesButton);
    }

protected:
    void Awake() override {
        // A layout may leave out either button; the page then still works and the matching event
        // is not raised by a tap.
        if (deleteDataButton) {
            _deleteClick = deleteDataButton->OnClick.SubscribeScoped(
                [this] { DeleteDataButtonClick.Raise(); });
        }
        if (adsPreferencesButton) {
            _adsClick = adsPreferencesButton->OnClick.SubscribeScoped(
                [this] { AdsPreferencesButtonClick.Raise(); });
        }
    }

private:
    // The handlers capture `this`, so these must not outlive the page. As its last members they
    // are destroyed before the events they raise.
    engine::events::ScopedSubscription _deleteClick;
    engine::events::ScopedSubscription _adsClick;
};

}  // namespace quendle::settings::screens
