#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/app/IFrameUpdater.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Tween.h"

namespace quendle::engine::tween {

/// Runs every tween of the game: registered with the app loop (App::AddFrameUpdater), it is
/// updated once per frame with the frame's game (time-scaled) delta, after the scheduler and
/// before the components' updates. While HasActiveTweens() is true the loop keeps producing
/// frames instead of sleeping (IsBusy).
///
/// One manager is current (Current()), so screen components reach it without wiring, like the
/// scheduler. Destroying the manager kills every tween it still runs. Main thread only.
class TweenManager final : public app::IFrameUpdater {
public:
    TweenManager() = default;
    /// Kills the tweens still running (their awaiters fail with OperationCanceledException)
    /// and stops being current.
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The current manager; throws std::logic_error when there is none.
    static TweenManager& Current();
    /// The current manager, or null.
    static TweenManager* TryCurrent() noexcept;
    void MakeCurrent() noexcept;

    /// Makes a manager current for a scope and restores the previous one after.
    class CurrentScope {
    public:
        explicit CurrentScope(TweenManager& manager) noexcept;
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        TweenManager* _previous;
    };

    /// A tween of a float from its value at start (read through `getter`) to `endValue` over
    /// `duration` game seconds, written through `setter` on every update. It first plays in the
    /// next Update. Throws std::invalid_argument for an empty getter or setter, or a negative or
    /// non-finite duration.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
             double duration);
    /// A tween of an angle in degrees; `mode` says whether it takes the short way round or turns
    /// exactly to `endDegrees` (e.g. a full turn from 0 to -360).
    Tween Rotate(std::function<float()> getter, std::function<void(float)> setter, float endDegrees,
                 double duration, RotateMode mode = RotateMode::Shortest);

    /// Advances every tween by `gameDeltaSeconds`, in the order they were made; tweens made
    /// during the update (by callbacks or resumed awaiters) first play in the next one. Throws
    /// std::invalid_argument for a negative or non-finite delta and std::logic_error when called
    /// from inside an update.
    void Update(double gameDeltaSeconds);

    /// The app loop's call: Update(time.deltaTime).
    void UpdateFrame(const scene::FrameTime& time) override { Update(time.deltaTime); }
    /// HasActiveTweens(): the loop must not sleep.
    bool IsBusy() const override { return HasActiveTweens(); }
    /// The highest frame rate its active tweens ask for (Tween::SetFrameRate); 0 when none is
    /// active.
    double FrameRate() const override;

    /// True while any tween waits out its delay or plays.
    bool HasActiveTweens() const;
    /// Tweens waiting or playing.
    std::size_t ActiveCount() const;
    /// Kills every tween (completing them when `complete`).
    void KillAll(bool complete = false);

private:
    Tween Add(std::shared_ptr<detail::TweenCore> core);

    std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
    std::vector<std::shared_ptr<detail::TweenCore>> _added;  // made during an update
    bool _updating = false;
};

}  // namespace quendle::engine::tween
