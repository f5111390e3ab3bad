#pragma once

#include "engine/async/ManualClock.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

namespace quendle::tests {

/// One frame of `dt` seconds as the app loop steps it: the scheduler, the tweens, the scene's
/// components, then its deferred destruction. `time` (the scene's clock) moves on by `dt`.
inline void StepFrame(engine::async::ManualClock& clock, engine::tween::TweenManager& tweens,
                      engine::scene::Scene& scene, double& time, double dt) {
    clock.Frame(dt);
    tweens.Update(dt);
    time += dt;
    engine::scene::FrameTime frame;
    frame.deltaTime = dt;
    frame.unscaledDeltaTime = dt;
    frame.time = time;
    frame.unscaledTime = time;
    scene.Update(frame);
    scene.FlushDestroyed();
}

}  // namespace quendle::tests
