#pragma once

#include "engine/events/Event.h"

namespace quendle::core_game::line_sums {

/// Whether the level screen shows the current sum of every line of the board; off until the
/// player turns it on, kept across restarts. Main thread only.
class ILineSumSettings {
public:
    virtual ~ILineSumSettings() = default;

    virtual bool AreLineSumsOn() const = 0;
    /// Keeps `on`; raises `Changed` with it when it differs from the current value.
    virtual void SetLineSumsOn(bool on) = 0;
    virtual engine::events::Event<bool>& Changed() = 0;
};

}  // namespace quendle::core_game::line_sums
