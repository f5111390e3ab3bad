#pragma once

#include "engine/app/App.h"
#include "engine/app/BackgroundLoadingPriority.h"
#include "engine/app/IApplicationPlatform.h"

namespace quendle::engine::app {

/// IApplicationPlatform over the desktop app loop. The desktop loads assets on the main thread
/// between frames, so the background-loading priority changes nothing here. `app` must outlive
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
    void SetBackgroundLoadingPriority(BackgroundLoadingPriority) override {}

private:
    App& _app;
};

}  // namespace quendle::engine::app
