/*
 * Collects ad revenue records, drops repeats and passes the rest to the analytics tracker in
 * batches. AddNewPaidInfo fills a locked queue and raises an atomic flag; a loop started by Init
 * sleeps until there is a record, waits for the end of the current second of game time and drains
 * the queue. The drain also sums the revenue of the ads session, which is reset when the session
 * tracker reports its end. Init needs a current scheduler, since both the loop and the wake-ups
 * depend on it.
 */
#include "modules/ads_service/BaseMarketingEventsSystem.h"

#include <cmath>
#include <exception>
#include <utility>

#include "engine/async/CancellationRegistration.h"
#include "engine/async/Delay.h"
#include "engine/async/Forget.h"
#include "engine/async/OperationCanceledException.h"

namespace quendle::modules::ads_service {

namespace {

constexpr double ProcessingPeriodSeconds = 1.0;

/// Same size, or `own` has a key `other` lacks.
bool SameSizeOrHasOwnKey(const analytics::AnalyticsParameters& own,
                         const analytics::AnalyticsParameters& other) {
    if (own.Size() == other.Size()) {
        return true;
    }
    for (const auto& [key, value] : own) {
        if (other.Find(key) == nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool BaseMarketingEventsSystem::RevenueInfo::IsEqual(const RevenueInfo& external) const {
    return SameSizeOrHasOwnKey(_adRevenuePaidParams, external._adRevenuePaidParams) &&
           SameSizeOrHasOwnKey(_adImpressionParams, external._adImpressionParams) &&
           _revenue == external._revenue;
}

BaseMarketingEventsSystem::BaseMarketingEventsSystem(
    std::shared_ptr<analytics::IAdsAnalyticsTracker> adsAnalyticsTracker,
    std::shared_ptr<ads_service::AdsSessionTracker> adsSessionTracker,
    std::shared_ptr<IAdsLogger> adsLogger)
    : AdsAnalyticsTracker(std::move(adsAnalyticsTracker)),
      AdsSessionTracker(std::move(adsSessionTracker)),
      AdsLogger(std::move(adsLogger)) {}

BaseMarketingEventsSystem::~BaseMarketingEventsSystem() {
    // Dispose checks each part before releasing it, so this call does nothing after an explicit
    // one.
    Dispose();
}

void BaseMarketingEventsSystem::Init() {
    // The source doubles as the running mark: without this check a second Init would start another
    // loop and subscribe twice. Dispose clears it, after which Init can start again.
    if (_cancellationTokenSource) {
        return;
    }
    _cancellationTokenSource.emplace();
    _scheduler = &engine::async::Scheduler::Current();
    _lastProcessing = _scheduler->Clock().GameTime();
    // Posted wake-ups hold this handle weakly, so one that runs after the object is gone finds
    // nothing to call.
    _alive = std::make_shared<BaseMarketingEventsSystem*>(this);
    _sessionEndSubscription = AdsSessionTracker->SessionEnd().Subscribe([this] { OnSessionEnd(); });
    engine::async::Forget(WaitBeforeProcessNewAdInfo(_cancellationTokenSource->Token()),
                          "BaseMarketingEventsSystem");
}

void BaseMarketingEventsSystem::Dispose() {
    if (_sessionEndSubscription) {
        AdsSessionTracker->SessionEnd().Unsubscribe(_sessionEndSubscription);
        _sessionEndSubscription = {};
    }
    if (_cancellationTokenSource) {
        _cancellationTokenSource->Cancel();
        _cancellationTokenSource->Dispose();
        _cancellationTokenSource.reset();
    }
}

void BaseMarketingEventsSystem::AddNewPaidInfo(RevenueInfo info) {
    bool first = false;
    {
        std::lock_guard lock(_revenuePaidInfoLock);
        // Only records still queued are compared; one that has already been sent does not keep a
        // repeat out.
        for (const RevenueInfo& queued : _revenuePaidInfo) {
            if (queued.IsEqual(info)) {
                return;
            }
        }
        _revenuePaidInfo.push_back(std::move(info));
        // Under the lock, so a drain running on the main thread cannot clear it after this
        // record went in but before it was taken out.
        first = !_hasNewInfo.exchange(true, std::memory_order_acq_rel);
    }
    // Before Init there is no scheduler to post to. The record stays queued with the flag raised,
    // and the loop finds it on its first pass.
    if (first && _scheduler != nullptr) {
        // The main thread hears of the first record only: the others wait with it.
        std::weak_ptr<BaseMarketingEventsSystem*> alive = _alive;
        _scheduler->Post([alive] {
            if (const auto self = alive.lock()) {
                (*self)->OnNewInfoPosted();
            }
        });
    }
}

void BaseMarketingEventsSystem::OnNewInfoPosted() {
    // Empty until the loop has gone to sleep for the first time; until then the flag alone tells
    // it about new records.
    if (_newInfo) {
        _newInfo->TrySetResult();
    }
}

engine::async::Task<void> BaseMarketingEventsSystem::WaitForNewInfo(
    engine::async::CancellationToken token) {
    if (_hasNewInfo.load(std::memory_order_acquire)) {
        co_return;
    }
    // A record arriving between the check above and this line is not lost: its wake-up is posted
    // to the scheduler this loop runs on, so it is handled after the new source is in place.
    _newInfo.emplace();
    engine::async::CompletionSource<> arrival = *_newInfo;
    // Without this a cancellation would leave the loop asleep, since otherwise only a new record
    // completes the wait.
    const engine::async::CancellationRegistration registration =
        token.Register([arrival]() mutable { arrival.TrySetCanceled(); });
    engine::async::Task<void> arrived = arrival.GetTask();
    co_await std::move(arrived);
}

// With 0.3 s since the last processing the wait is 0.7 s; with 5.4 s, five whole seconds are
// skipped and 0.6 s remain. Exactly 2 s is a boundary and gives 0, while 0 s, right after a drain,
// gives the full second.
double BaseMarketingEventsSystem::UntilNextProcessing() const {
    const double since = _scheduler->Clock().GameTime() - _lastProcessing;
    // The seconds that went by with nothing to send are skipped: the record waits for the end
    // of the second it arrived in.
    const double ended = std::floor(since / ProcessingPeriodSeconds) * ProcessingPeriodSeconds;
    const double left = ProcessingPeriodSeconds - (since - ended);
    return since > 0.0 && left >= ProcessingPeriodSeconds ? 0.0 : left;
}

engine::async::Task<void> BaseMarketingEventsSystem::WaitBeforeProcessNewAdInfo(
    engine::async::CancellationToken token) {
    // Held here: the loop may be ended by the scheduler going away after this object has.
    const std::shared_ptr<IAdsLogger> logger = AdsLogger;
    try {
        while (!token.IsCancellationRequested()) {
            co_await WaitForNewInfo(token);
            co_await engine::async::Delay(UntilNextProcessing(), token);
            // The following seconds are counted from here, so records arriving just after a drain
            // gather for up to a second and go out together.
            _lastProcessing = _scheduler->Clock().GameTime();
            if (_hasNewInfo.load(std::memory_order_acquire)) {
                ProcessNewAdInfo();
            }
        }
    } catch (const engine::async::OperationCanceledException&) {
        logger->Information("Operation ProcessNewAdInfo was canceled");
    } catch (const std::exception& error) {
        logger->Error("{0}", error.what());
    }
}

void BaseMarketingEventsSystem::ProcessNewAdInfo() {
    if (!_hasNewInfo.load(std::memory_order_acquire)) {
        return;
    }
    std::lock_guard lock(_revenuePaidInfoLock);
    // Cleared under the lock and before the queue is emptied: a record added later has to wait for
    // the lock and raises the flag afresh, so the next pass picks it up.
    _hasNewInfo.store(false, std::memory_order_relaxed);
    while (!_revenuePaidInfo.empty()) {
        const RevenueInfo info = std::move(_revenuePaidInfo.front());
        _revenuePaidInfo.pop_front();
        _sessionRevenue += info.Revenue();
        AdsAnalyticsTracker->TrackAdRevenue(info.ADRevenuePaidParams());
        AdsAnalyticsTracker->TrackAdImpression(info.ADImpressionParams());
    }
}

void BaseMarketingEventsSystem::OnSessionEnd() {
    // Runs before the reset so that the derived class can still read the session's total. Revenue
    // is added when a record is drained, so one still queued after the reset counts towards the
    // next session.
    OnSessionEndInternal();
    _sessionRevenue = 0.0;
}

}  // namespace quendle::modules::ads_service
