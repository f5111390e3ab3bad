#pragma once

#include <algorithm>
#include <memory>

#include "engine/tween/TweenManager.h"
#include "support/AsyncTestFixture.h"

namespace quendle::engine::tween::testing {

/// A manual clock and a current tween manager, advanced together frame by frame as the app loop
/// does: scheduler first, then tweens with the frame's game delta.
class TweenTest : public async::testing::AsyncTest {
protected:
    void SetUp() override {
        AsyncTest::SetUp();
        tweens = std::make_unique<TweenManager>();
        _scope = std::make_unique<TweenManager::CurrentScope>(*tweens);
    }

    void TearDown() override {
        _scope.reset();
        tweens.reset();  // kills what still runs before the scheduler goes
        AsyncTest::TearDown();
    }

public:
    void Frame(double dt = async::ManualClock::DefaultStep) {
        clock->Frame(dt);
        tweens->Update(clock->Clock().DeltaTime());
    }

    /// Frames of `step` until `seconds` of real time have passed; the last one may be shorter.
    void Advance(double seconds, double step = async::ManualClock::DefaultStep) {
        while (seconds > 1e-12) {
            const double dt = std::min(step, seconds);
            Frame(dt);
            seconds -= dt;
        }
    }

    std::unique_ptr<TweenManager> tweens;

protected:
    std::unique_ptr<TweenManager::CurrentScope> _scope;
};

}  // namespace quendle::engine::tween::testing
