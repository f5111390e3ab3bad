#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/app/App.h"
#include "engine/tween/TweenManager.h"
#include "support/AppTestSupport.h"
#include "support/Artifacts.h"

namespace quendle::tests {

/// A headless app on a fixed time step (540 x 960 pixels) whose frames run a tween manager of
/// its own, for tests that draw screens and keep what they show in the artifacts folder as
/// "<prefix><name>.png".
class ScreenshotApp {
public:
    explicit ScreenshotApp(std::string prefix)
        : _prefix(std::move(prefix)), _app(engine::app::testing::HeadlessSettings()) {
        _app.AddFrameUpdater(_tweens);
    }
    ~ScreenshotApp() { _app.RemoveFrameUpdater(_tweens); }
    ScreenshotApp(const ScreenshotApp&) = delete;
    ScreenshotApp& operator=(const ScreenshotApp&) = delete;

    engine::app::App& App() { return _app; }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            _app.RunFrame();
        }
    }

    /// Thirty frames for the screen to settle, then its picture.
    void Shoot(const std::string& name) {
        Frames(30);
        const auto error = _app.SaveScreenshot(Artifacts() / (_prefix + name + ".png"));
        EXPECT_FALSE(error.has_value()) << *error;
    }

private:
    std::string _prefix;
    engine::app::App _app;
    engine::tween::TweenManager _tweens;
    engine::tween::TweenManager::CurrentScope _tweensScope{_tweens};
};

}  // namespace quendle::tests
