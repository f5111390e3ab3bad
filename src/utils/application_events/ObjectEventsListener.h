#pragma once

#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/scene/Component.h"
#include "utils/application_events/IObjectEventsListener.h"

namespace quendle::utils::application_events {

/// The screen component that hears the platform's pause and focus notifications and raises
/// them as its two events. When its object is created it marks the object's tree to survive
/// scene changes, so the notifications keep coming for the whole run.
///
/// The app loop's notifications reach it through ListenTo (the loop's OnPause and OnFocus
/// events), or by calling OnApplicationPause / OnApplicationFocus directly. Main thread.
class ObjectEventsListener final : public engine::scene::Component, public IObjectEventsListener {
public:
    engine::events::Event<bool>& ApplicationPause() override { return _applicationPause; }
    engine::events::Event<bool>& ApplicationFocus() override { return _applicationFocus; }

    /// Follows these notifications (App::OnPause and App::OnFocus) until the component is
    /// destroyed; a second call replaces the first.
    void ListenTo(engine::events::Event<bool>& pause, engine::events::Event<bool>& focus);

    /// The platform says the application goes to the background (true) or comes back (false).
    void OnApplicationPause(bool isPause) { _applicationPause.Raise(isPause); }
    /// The platform says the application gained (true) or lost (false) the focus.
    void OnApplicationFocus(bool isFocus) { _applicationFocus.Raise(isFocus); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::events::Event<bool> _applicationPause;
    engine::events::Event<bool> _applicationFocus;
    engine::events::ScopedSubscription _pauseSubscription;
    engine::events::ScopedSubscription _focusSubscription;
};

}  // namespace quendle::utils::application_events
