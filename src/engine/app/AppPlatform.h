#pragma once

#include "engine/app/App.h"
#include "engine/app/BackgroundLoadingPriority.h"
#include "engine/app/IApplicationPlatform.h"

namespace quendle::engine::app {

/// IApplicationPlatform over the desktop app loop. The desktop loads assets on the main thread
/// between frames, so the background-loading priority is only remembered. `app` must outlive
/// this object.
class AppPlatform final : public IApplicationPlatform {
public:
    explicit AppPlatform(App& app) : _app(app) {}

    void SetTargetFrameRate(int framesPerSecond) override {
        _app.SetTargetFrameRate(framesPerSecond > 0 ? static_cast<double>(framesPerSecond) : 0.0);
    }
    void SetMultiTouchEnabled(bool enabled) override {
        _app.GetEventSystem().SetMultiTouchEnabled(enabled);
    }
    void SetBackgroundLoadingPriority(BackgroundLoadingPriority priority) override {
        _backgroundLoadingPriority = priority;
    }

    [[nodiscard]] BackgroundLoadingPriority GetBackgroundLoadingPriority() const {
        return _backgroundLoadingPriority;
    }

private:
    App& _app;
    BackgroundLoadingPriority _backgroundLoadingPriority = BackgroundLoadingPriority::BelowNormal;
};

}  // namespace quendle::engine::app
