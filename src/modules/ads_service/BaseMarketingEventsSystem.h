#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/async/CancellationSource.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/container/IDisposable.h"
#include "engine/events/EventSubscription.h"
#include "modules/ads_service/AdsSessionTracker.h"
#include "modules/ads_service/IAdsLogger.h"
#include "modules/ads_service/IBaseMarketingEventsSystem.h"
#include "modules/analytics/AnalyticsParameters.h"
#include "modules/analytics/IAdsAnalyticsTracker.h"

namespace quendle::modules::ads_service {

/// Collects the paid impressions the mediation SDK reports, on whatever thread it reports them,
/// and turns them into analytics once a second on the main loop: each record's revenue is added
/// to the session revenue and its two maps are sent as "ad_revenue_paid" and "ad_impression".
/// When the ads session ends the subclass reports the session revenue, which then starts again
/// from 0.
///
/// The seconds are counted in game time from Init; only a second that has records to send
/// keeps a timer: the first record queued hands a wake-up to the main loop, which waits for the
/// end of the second then (at once when it has already ended), so no timer runs while nothing
/// is queued.
///
/// Threads: AddNewPaidInfo may be called from any thread; it and the processing share one lock
/// (the only one of the system). Everything else runs on the main thread.
class BaseMarketingEventsSystem : public IBaseMarketingEventsSystem,
                                  public engine::container::IDisposable {
public:
    /// One paid impression: the two event maps and the revenue as a number.
    class RevenueInfo {
    public:
        RevenueInfo(analytics::AnalyticsParameters adRevenuePaidParams,
                    analytics::AnalyticsParameters adImpressionParams, double revenue)
            : _adRevenuePaidParams(std::move(adRevenuePaidParams)),
              _adImpressionParams(std::move(adImpressionParams)),
              _revenue(revenue) {}

        const analytics::AnalyticsParameters& ADRevenuePaidParams() const noexcept {
            return _adRevenuePaidParams;
        }
        const analytics::AnalyticsParameters& ADImpressionParams() const noexcept {
            return _adImpressionParams;
        }
        double Revenue() const noexcept { return _revenue; }

        /// True when each pair of maps has the same number of entries or this record's map has a
        /// key the other's lacks, and the revenues are exactly equal. For the maps the marketing
        /// system builds (always 7 and 6 entries) that is: the same revenue.
        bool IsEqual(const RevenueInfo& external) const;

    private:
        analytics::AnalyticsParameters _adRevenuePaidParams;
        analytics::AnalyticsParameters _adImpressionParams;
        double _revenue;
    };

    ~BaseMarketingEventsSystem() override;

    BaseMarketingEventsSystem(const BaseMarketingEventsSystem&) = delete;
    BaseMarketingEventsSystem& operator=(const BaseMarketingEventsSystem&) = delete;

    /// Subscribes to the session end and starts the once-a-second processing. Main thread, with
    /// a scheduler current.
    void Init() override;
    /// Unsubscribes and ends the processing. Main thread; idempotent.
    void Dispose() override;

    /// Queues a paid impression unless a queued one not yet processed IsEqual to it (then it is
    /// dropped). Thread-safe.
    void AddNewPaidInfo(RevenueInfo info);

protected:
    BaseMarketingEventsSystem(std::shared_ptr<analytics::IAdsAnalyticsTracker> adsAnalyticsTracker,
                              std::shared_ptr<ads_service::AdsSessionTracker> adsSessionTracker,
                              std::shared_ptr<IAdsLogger> adsLogger);

    /// Reports the session that just ended; SessionRevenue still holds its revenue.
    virtual void OnSessionEndInternal() {}

    /// Revenue processed since the last session end (main thread).
    double SessionRevenue() const noexcept { return _sessionRevenue; }

    std::shared_ptr<analytics::IAdsAnalyticsTracker> AdsAnalyticsTracker;
    std::shared_ptr<ads_service::AdsSessionTracker> AdsSessionTracker;
    std::shared_ptr<IAdsLogger> AdsLogger;

private:
    engine::async::Task<void> WaitBeforeProcessNewAdInfo(engine::async::CancellationToken token);
    /// Completes once a record is queued (at once when one is), or fails with the cancellation.
    engine::async::Task<void> WaitForNewInfo(engine::async::CancellationToken token);
    /// Game time from now to the end of the current second (0 when it ends now).
    double UntilNextProcessing() const;
    void OnNewInfoPosted();
    void ProcessNewAdInfo();
    void OnSessionEnd();

    std::mutex _revenuePaidInfoLock;
    std::deque<RevenueInfo> _revenuePaidInfo;  // guarded by _revenuePaidInfoLock
    // Set with a record added, cleared when the queue is drained, both under the lock; read
    // without it by the processing loop.
    std::atomic<bool> _hasNewInfo = false;
    std::optional<engine::async::CancellationSource> _cancellationTokenSource;
    // Main thread: the wait for the next record, while the loop is waiting for one.
    std::optional<engine::async::CompletionSource<>> _newInfo;
    engine::async::Scheduler* _scheduler = nullptr;  // set by Init; posted to from any thread
    double _lastProcessing = 0.0;                    // game time the seconds count from
    // The main-thread hand-over of a first record checks this first: it may come after the
    // system has gone.
    std::shared_ptr<BaseMarketingEventsSystem*> _alive;
    engine::events::EventSubscription _sessionEndSubscription;
    double _sessionRevenue = 0.0;
};

}  // namespace quendle::modules::ads_service
