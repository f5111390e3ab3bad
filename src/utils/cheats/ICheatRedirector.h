#pragma once

#include "engine/events/Event.h"

namespace quendle::utils::cheats {

/// The seam through which developer cheats hide and show the game's interface (for clean
/// screenshots). Nothing in the product consumes it. Main thread only.
class ICheatRedirector {
public:
    virtual ~ICheatRedirector() = default;

    [[nodiscard]] virtual bool IsUIHidden() const = 0;
    virtual engine::events::Event<>& ShowUI() = 0;
    virtual engine::events::Event<>& HideUI() = 0;
    virtual void RequestHideUI() = 0;
    virtual void RequestShowUI() = 0;
};

}  // namespace quendle::utils::cheats
