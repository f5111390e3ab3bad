/*
 * Queues paid impressions from any thread and drains them on a periodic loop into analytics and a
 * running session total. AddNewPaidInfo stores a record and raises a flag; the loop started by
 * Init polls that flag and lets ProcessNewAdInfo empty the queue under the same lock. The session
 * end hands the total to the subclass and clears it. Dispose undoes Init, after which Init may be
 * called again.
 */
#include "modules/ads_service/BaseMarketingEventsSystem.h"

#include <exception>
#include <utility>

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
    // Reached only when the sizes differ, and the order of the operands matters: own {a, b}
    // against other {a, b, c} gives false, while own {a, b, c} against other {a, b} gives true
    // because c is missing.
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
    // Needed because the session-end subscription captures this. Inside a destructor the call runs
    // this class's Dispose, not a subclass's override.
    Dispose();
}

void BaseMarketingEventsSystem::Init() {
    // The source doubles as the started flag, so a second Init neither subscribes twice nor starts
    // a second loop.
    if (_cancellationTokenSource) {
        return;
    }
    _cancellationTokenSource.emplace();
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
        // The loop holds only a token, so cancelling is what wakes its pause and ends it; merely
        // resetting the source would not ask it to stop.
        _cancellationTokenSource->Cancel();
        _cancellationTokenSource->Dispose();
        _cancellationTokenSource.reset();
    }
}

void BaseMarketingEventsSystem::AddNewPaidInfo(RevenueInfo info) {
    std::lock_guard lock(_revenuePaidInfoLock);
    for (const RevenueInfo& queued : _revenuePaidInfo) {
        if (queued.IsEqual(info)) {
            return;
        }
    }
    _revenuePaidInfo.push_back(std::move(info));
    // Under the lock, so a drain running on the main thread cannot clear it after this record
    // went in but before it was taken out.
    _hasNewInfo.store(true, std::memory_order_release);
}

engine::async::Task<void> BaseMarketingEventsSystem::WaitBeforeProcessNewAdInfo(
    engine::async::CancellationToken token) {
    // Held here: the loop may be ended by the scheduler going away after this object has.
    const std::shared_ptr<IAdsLogger> logger = AdsLogger;
    try {
        while (!token.IsCancellationRequested()) {
            co_await engine::async::Delay(ProcessingPeriodSeconds, token);
            // Polling the atomic spares the lock on a tick with nothing queued.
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
    // Held through the tracking calls, so reporting threads wait for the drain, and the tracker
    // must not call AddNewPaidInfo from here: the mutex is not recursive.
    std::lock_guard lock(_revenuePaidInfoLock);
    // Relaxed is enough, as the lock already orders this store against the one in AddNewPaidInfo.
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
    // The hook reads SessionRevenue, so clearing first would make it report 0. Records still
    // queued now are added after the reset and count towards the next session.
    OnSessionEndInternal();
    _sessionRevenue = 0.0;
}

}  // namespace quendle::modules::ads_service
