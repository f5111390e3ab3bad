/*
 * Plays ads as timers only: ShowFullscreen counts the call and starts a detached PlayAd coroutine,
 * which waits and then raises the reward and close callbacks. The coroutine holds a weak reference
 * to _alive instead of the presenter, so the callbacks stop once the presenter is gone.
 */
#include "sdk/ad_mediation/AutoCloseAdPresenter.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/async/Delay.h"
#include "engine/async/Forget.h"
#include "engine/async/NextFrame.h"

namespace quendle::sdk::ad_mediation {

namespace {

engine::async::Task<void> PlayAd(std::weak_ptr<bool> alive, double closeAfter,
                                 std::optional<double> rewardAt,
                                 IAdPresenter::FullscreenEvents events) {
    // Never inside the call that showed the ad.
    co_await engine::async::NextFrame();
    double elapsed = 0.0;
    // With a close at 0.5 s, a reward at 0.2 s is granted first and the close waits the remaining
    // 0.3 s; a reward at 2 s is skipped.
    if (rewardAt && *rewardAt <= closeAfter) {
        co_await engine::async::DelayRealtime(*rewardAt);
        elapsed = *rewardAt;
        if (alive.expired()) {
            co_return;
        }
        if (events.onRewardGranted) {
            events.onRewardGranted();
        }
    }
    co_await engine::async::DelayRealtime(closeAfter - elapsed);
    // Checked again because the presenter may have gone during the reward callback or this wait.
    if (alive.expired()) {
        co_return;
    }
    if (events.onClosed) {
        events.onClosed();
    }
}

}  // namespace

AutoCloseAdPresenter::AutoCloseAdPresenter(double closeAfterSeconds)
    : _closeAfterSeconds(std::max(0.0, closeAfterSeconds)), _alive(std::make_shared<bool>(true)) {}

AutoCloseAdPresenter::~AutoCloseAdPresenter() = default;

void AutoCloseAdPresenter::ShowFullscreen(const PresentedAd& ad, FullscreenEvents events) {
    ++_fullscreenCount;
    std::optional<double> rewardAt;
    if (ad.isRewarded) {
        rewardAt = ad.rewardCountdownSeconds;
    }
    engine::async::Forget(PlayAd(_alive, _closeAfterSeconds, rewardAt, std::move(events)),
                          "AutoCloseAdPresenter");
}

void AutoCloseAdPresenter::ShowBanner(const PresentedBanner& /*banner*/,
                                      std::function<void()> /*onClicked*/) {}

void AutoCloseAdPresenter::HideBanner() {}

}  // namespace quendle::sdk::ad_mediation
