#pragma once

#include "engine/scene/FrameRate.h"
#include "engine/scene/FrameTime.h"

namespace quendle::engine::app {

/// Per-frame work that is not a component, registered with the app loop (the tween engine).
/// It runs after the scheduler's tick and before the components' Update.
class IFrameUpdater {
public:
    virtual ~IFrameUpdater() = default;
    virtual void UpdateFrame(const scene::FrameTime& time) = 0;
    /// True while it has work in coming frames (a tween is running): the loop then does not
    /// sleep.
    [[nodiscard]] virtual bool IsBusy() const = 0;
    /// While busy: the frames per second its work needs (scene::DisplayFrameRate unless it
    /// is purely decorative and says fewer).
    [[nodiscard]] virtual double FrameRate() const { return scene::DisplayFrameRate; }
};

}  // namespace quendle::engine::app
