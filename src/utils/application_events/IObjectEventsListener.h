#pragma once

#include "engine/events/Event.h"

namespace quendle::utils::application_events {

/// The platform's pause and focus notifications as events, raised on the main thread with the
/// platform's flag (pause true: going to the background; focus false: focus lost).
class IObjectEventsListener {
public:
    virtual ~IObjectEventsListener() = default;

    virtual engine::events::Event<bool>& ApplicationPause() = 0;
    virtual engine::events::Event<bool>& ApplicationFocus() = 0;
};

}  // namespace quendle::utils::application_events
