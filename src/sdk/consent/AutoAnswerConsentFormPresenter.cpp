/*
 * Answers a consent form without showing one: each Show starts a detached coroutine that waits,
 * then passes the preset answer to the callback, unless the presenter has been destroyed
 * meanwhile.
 */
#include "sdk/consent/AutoAnswerConsentFormPresenter.h"

#include <utility>

#include "engine/async/Delay.h"
#include "engine/async/Forget.h"
#include "engine/async/NextFrame.h"

namespace quendle::sdk::consent {

namespace {

// Parameters are taken by value because the coroutine outlives the call to Show; references would
// dangle after the first wait.
engine::async::Task<void> AnswerLater(std::weak_ptr<bool> alive, double delaySeconds,
                                      ConsentFormAnswer answer,
                                      std::function<void(ConsentFormAnswer)> onAnswered) {
    // Keeps the answer out of the Show call even when the delay is zero.
    co_await engine::async::NextFrame();
    co_await engine::async::DelayRealtime(delaySeconds);
    // The locked pointer is released before the callback runs, and nothing here touches the
    // presenter afterwards, so the callback may destroy it.
    if (alive.lock()) {
        onAnswered(answer);
    }
}

}  // namespace

AutoAnswerConsentFormPresenter::AutoAnswerConsentFormPresenter(ConsentFormAnswer answer,
                                                               double delaySeconds)
    : _answer(answer), _delaySeconds(delaySeconds), _alive(std::make_shared<bool>(true)) {}

AutoAnswerConsentFormPresenter::~AutoAnswerConsentFormPresenter() = default;

void AutoAnswerConsentFormPresenter::Show(std::function<void(ConsentFormAnswer)> onAnswered) {
    engine::async::Forget(AnswerLater(_alive, _delaySeconds, _answer, std::move(onAnswered)),
                          "AutoAnswerConsentFormPresenter");
}

}  // namespace quendle::sdk::consent
