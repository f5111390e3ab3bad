#pragma once

#include "engine/events/Event.h"
#include "utils/application_events/IObjectEventsListener.h"

namespace quendle::tests {

/// The platform's notifications, raised by hand.
class FakeObjectEventsListener final : public utils::application_events::IObjectEventsListener {
public:
    engine::events::Event<bool>& ApplicationPause() override { return pause; }
    engine::events::Event<bool>& ApplicationFocus() override { return focus; }

    engine::events::Event<bool> pause;
    engine::events::Event<bool> focus;
};

}  // namespace quendle::tests
