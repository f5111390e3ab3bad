#pragma once

#include "engine/events/Event.h"
#include "settings/theme/ThemeChoice.h"

namespace quendle::settings::theme {

/// The player's theme: the one picked in the settings and kept across restarts; until one is
/// picked, Dark when the device asks for a dark appearance and Light otherwise. Main thread.
class IThemeService {
public:
    virtual ~IThemeService() = default;

    /// The theme in effect.
    virtual ThemeChoice Current() const = 0;
    /// Makes `choice` the theme of every live screen at once (before the next frame) and of
    /// every screen built later, and keeps it as the player's pick, also when it is already
    /// the current one. A theme that cannot be read changes nothing (logged).
    virtual void Set(ThemeChoice choice) = 0;
    /// Raised by Set when the theme in effect changes, with the new one, after the screens
    /// have taken it.
    virtual engine::events::Event<ThemeChoice>& ThemeChanged() = 0;

    /// Puts Current() in effect: the start-up's call, before the first screen is built. A
    /// theme that cannot be read leaves the default one (logged).
    virtual void ApplyCurrent() = 0;
};

}  // namespace quendle::settings::theme
