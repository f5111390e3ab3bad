#pragma once

#include "engine/app/BackgroundLoadingPriority.h"

namespace quendle::engine::app {

/// The application-wide switches that start-up code sets on the platform: the frame-rate cap,
/// multi-touch input and the background-loading priority. Main thread only.
class IApplicationPlatform {
public:
    virtual ~IApplicationPlatform() = default;

    /// Caps the main loop at `framesPerSecond` (0 or less: no cap).
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    /// With multi-touch off only the first touch reaches the screens.
    virtual void SetMultiTouchEnabled(bool enabled) = 0;
    virtual void SetBackgroundLoadingPriority(BackgroundLoadingPriority priority) = 0;
};

}  // namespace quendle::engine::app
