/*
 * Simulates the social SDK's start-up with a timed answer on the scheduler. Init queues its
 * callback and starts at most one attempt at a time; when the delay ends, OnInitEnded sets the
 * state and calls everyone who waited. The pending answer holds only a weak link to the object, so
 * destroying the SDK silences it.
 */
#include "sdk/social/DesktopSocialSdk.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/async/Delay.h"
#include "engine/async/Forget.h"
#include "engine/async/Scheduler.h"
#include "sdk/desktop/SdkFolder.h"
#include "sdk/desktop/UtcTimestamp.h"

namespace quendle::sdk::social {

namespace {

// Both parameters are taken by value: the coroutine is still suspended in the delay after Init has
// returned, so references could dangle.
engine::async::Task<void> AnswerLater(double delaySeconds, std::function<void()> answer) {
    co_await engine::async::DelayRealtime(delaySeconds);
    // The real SDK answers from its own thread; the game receives it through the scheduler.
    engine::async::Post(std::move(answer));
}

}  // namespace

// _alive is a token owned by this object alone. It dies with the object, and weak pointers to it
// then fail to lock.
DesktopSocialSdk::DesktopSocialSdk(DesktopSocialSettings settings,
                                   const std::filesystem::path& dataFolder)
    : _settings(settings),
      _calls(desktop::SdkFolder(dataFolder, "social") / "calls.jsonl"),
      _initialized(settings.initialization == DesktopSocialSettings::Initialization::Already),
      _alive(std::make_shared<DesktopSocialSdk*>(this)) {}

DesktopSocialSdk::~DesktopSocialSdk() = default;

void DesktopSocialSdk::Init(InitCompleted onInitComplete) {
    // Checked before anything is recorded or queued, so a failed call leaves no trace.
    if (engine::async::Scheduler::TryCurrent() == nullptr) {
        throw std::logic_error("DesktopSocialSdk::Init: no scheduler is current");
    }
    Record("init");
    // Queued before the test below so that a call during a running attempt shares its answer. With
    // a delay of 0.1, a second Init 0.04 seconds later waits only about 0.06 seconds.
    _waiting.push_back(std::move(onInitComplete));
    if (_initializing) {
        return;
    }
    if (_settings.initialization == DesktopSocialSettings::Initialization::None) {
        return;  // the SDK never answers
    }
    _initializing = true;
    std::weak_ptr<DesktopSocialSdk*> alive = _alive;
    std::function<void()> answer = [alive] {
        if (const auto self = alive.lock()) {
            (*self)->OnInitEnded();
        }
    };
    engine::async::Forget(AnswerLater(_settings.initDelaySeconds, std::move(answer)),
                          "DesktopSocialSdk::Init");
}

void DesktopSocialSdk::OnInitEnded() {
    _initializing = false;
    // Failure leaves the flag as it was, and the callbacks still run; they learn the result from
    // IsInitialized.
    if (_settings.initialization != DesktopSocialSettings::Initialization::Failure) {
        _initialized = true;
    }
    Record(_initialized ? "initialized" : "initFailed");
    // The queue is emptied before any callback runs, because a callback may call Init again. That
    // call adds to _waiting and, with _initializing already false, starts a new attempt without
    // disturbing this loop.
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& callback : waiting) {
        if (callback) {
            callback();
        }
    }
}

void DesktopSocialSdk::ActivateApp() {
    if (!_initialized) {
        Record("activateAppIgnored");
        return;
    }
    ++_activations;
    Record("activateApp");
}

// ordered_json keeps insertion order, so "time" comes before "call" in each line.
void DesktopSocialSdk::Record(const char* call) const {
    nlohmann::ordered_json line;
    line["time"] = desktop::UtcTimestamp();
    line["call"] = call;
    _calls.Append(line);
}

}  // namespace quendle::sdk::social
