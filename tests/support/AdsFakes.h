/*
 * Stands in for the analytics, session, application-event and ads-removed services the ads code
 * depends on, so that a test can drive it and inspect what it reports. Analytics calls end up as
 * entries in one locked list, which the test reads back through copies; the optional callback runs
 * after an entry is stored. The session and ads-removed fakes answer from public fields the test
 * sets, and those fields have no lock. Listeners are held by shared ownership, and a test triggers
 * pause and focus changes by hand.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "modules/ads_service/IAdsEventsProvider.h"
#include "modules/ads_service/IAdsLogger.h"
#include "modules/analytics/AnalyticsParameters.h"
#include "modules/analytics/IAdsAnalyticsTracker.h"
#include "modules/analytics/IAnalyticsService.h"
#include "support/RecordingLogger.h"
#include "utils/application_events/IApplicationEventsListenerCollector.h"
#include "utils/session_tracker/ISessionService.h"

// Fakes shared by the tests of the ads core, the mediation binding and the facade.
namespace quendle::modules::ads_service::testing {

/// Every analytics event, from both the fan-out service and the ads tracker, in order: the
/// tracker's operations under their event names with the sinks they go to.
class RecordingAnalytics final : public analytics::IAnalyticsService,
                                 public analytics::IAdsAnalyticsTracker {
public:
    // The parameters are held by value, so an entry stays readable after the sender's own set is
    // gone.
    struct Event {
        std::string name;
        analytics::AnalyticsParameters parameters;
        analytics::AnalyticsType type;
    };

    void Init() override {}
    void SendEvent(std::string_view eventName, const analytics::AnalyticsParameters* parameters,
                   analytics::AnalyticsType analyticsType) override {
        // A null pointer is recorded as an empty parameter set, so a test can't tell "no
        // parameters" from "empty parameters".
        Add(eventName, parameters ? *parameters : analytics::AnalyticsParameters{}, analyticsType);
    }

    void TrackInterstitialCached(std::string_view network) override {
        // Queries compare names exactly, so a test has to ask for "ad_interstitial_cashed" with
        // this spelling; "ad_interstitial_cached" would find nothing.
        Add("ad_interstitial_cashed", {{"network", network}}, analytics::AnalyticsType::Appsflyer);
    }
    void TrackRewardedCached(std::string_view network) override {
        Add("ad_rewarded_cashed", {{"network", network}}, analytics::AnalyticsType::Appsflyer);
    }
    void TrackBannerNeeded(std::string_view placement) override {
        Add("banner_needed", {{"placement", placement}}, analytics::AnalyticsType::All);
    }
    void TrackInterNeeded(std::string_view placement) override {
        Add("inter_needed", {{"placement", placement}}, analytics::AnalyticsType::All);
    }
    void TrackRewardedNeeded(std::string_view placement) override {
        Add("rewarded_needed", {{"placement", placement}}, analytics::AnalyticsType::All);
    }
    void TrackAdRevenue(const analytics::AnalyticsParameters& parameters) override {
        Add("ad_revenue_paid", parameters, analytics::AnalyticsType::Firebase);
    }
    void TrackSessionAdRevenue(const analytics::AnalyticsParameters& parameters) override {
        // Shares its name with the event of TrackAdRevenue and differs only in the sink:
        // Named("ad_revenue_paid") returns both kinds, while adding AnalyticsType::Appsflyer keeps
        // just these.
        Add("ad_revenue_paid", parameters, analytics::AnalyticsType::Appsflyer);
    }
    void TrackAdImpression(const analytics::AnalyticsParameters& parameters) override {
        Add("ad_impression", parameters, analytics::AnalyticsType::Firebase);
    }
    void TrackRewardedShow(const analytics::AnalyticsParameters& parameters) override {
        Add("video_show", parameters, analytics::AnalyticsType::Appsflyer);
    }
    void TrackInterShow(const analytics::AnalyticsParameters& parameters) override {
        Add("interstitial_show", parameters, analytics::AnalyticsType::Appsflyer);
    }
    void TrackBannerShow(const analytics::AnalyticsParameters& parameters) override {
        Add("banner_show", parameters, analytics::AnalyticsType::Appsflyer);
    }
    void TrackCumulativeRoas(const analytics::AnalyticsParameters& parameters) override {
        Add("ad_cumulative_roas_value", parameters, analytics::AnalyticsType::All);
    }

    /// The events named `name` (to `type`, when given), in order.
    std::vector<Event> Named(std::string_view name,
                             std::optional<analytics::AnalyticsType> type = std::nullopt) const {
        std::lock_guard lock(_mutex);
        std::vector<Event> found;
        for (const Event& event : _events) {
            // The sink is compared for equality, not for coverage: an event recorded with
            // AnalyticsType::All, such as "banner_needed", is not found when asking for
            // AnalyticsType::Firebase.
            if (event.name == name && (!type || event.type == *type)) {
                found.push_back(event);
            }
        }
        return found;
    }
    std::vector<Event> All() const {
        std::lock_guard lock(_mutex);
        // The copy is made while the lock is held, so the caller can walk it while further events
        // arrive or after Clear.
        return _events;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _events.clear();
    }
    /// Called by every event, on the sending thread (which must be the main one).
    std::function<void()> onEvent;

private:
    void Add(std::string_view name, analytics::AnalyticsParameters parameters,
             analytics::AnalyticsType type) {
        {
            // The lock covers only the append and is released before the callback. The mutex is
            // not recursive, so a callback that calls Named, All or Clear would deadlock if it
            // were still held here.
            std::lock_guard lock(_mutex);
            _events.push_back(Event{std::string(name), std::move(parameters), type});
        }
        // By now the event is in the list, so a callback that looks at the recording sees the
        // event that triggered it as well.
        if (onEvent) {
            onEvent();
        }
    }

    // Mutable because the const queries lock it too.
    mutable std::mutex _mutex;
    std::vector<Event> _events;
};

/// The ads logger double.
using RecordingAdsLogger = tests::BasicRecordingLogger<IAdsLogger>;

class FakeSessionService final : public utils::session_tracker::ISessionService {
public:
    int SessionNumber() const override { return sessionNumber; }
    std::chrono::system_clock::time_point SessionStartTime() const override { return start; }
    void Initialize() override {}

    int sessionNumber = 1;
    // Read from the clock once per fake, when it is constructed, so repeated calls give the same
    // start until a test assigns another.
    std::chrono::system_clock::time_point start = std::chrono::system_clock::now();
};

/// Keeps the listeners and lets a test deliver pause and focus changes to them.
class FakeListenerCollector final
    : public utils::application_events::IApplicationEventsListenerCollector {
public:
    using Listener = utils::application_events::IApplicationEventsListener;

    void AddListener(std::shared_ptr<Listener> listener,
                     utils::application_events::ListenerPriorityLevel priority) override {
        // The priority is stored for tests to check but does not affect delivery, which follows
        // the order of adding. A listener added twice gets each change twice.
        listeners.push_back({std::move(listener), priority});
    }
    void RemoveListener(const std::shared_ptr<Listener>& listener) override {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            // Matches by pointer identity and removes the first entry only; an unknown listener is
            // ignored. The return must follow the erase, which invalidates the iterator.
            if (it->first == listener) {
                listeners.erase(it);
                return;
            }
        }
    }

    void Pause(bool isPause) {
        // Walks a snapshot, because a listener may add or remove listeners while handling the
        // change, which could invalidate iterators into the live vector. One removed midway still
        // gets this change and is kept alive by the snapshot; one added midway waits for the next.
        for (auto& [listener, priority] : Copy()) {
            auto task = listener->OnPause(isPause, {});
            // The task is expected to be finished on return, since nothing here awaits it; a
            // listener that suspends fails the test, yet the remaining listeners are still called.
            EXPECT_TRUE(task.IsCompletedSuccessfully());
        }
    }
    void Focus(bool isFocus) {
        for (auto& [listener, priority] : Copy()) {
            auto task = listener->OnFocus(isFocus, {});
            EXPECT_TRUE(task.IsCompletedSuccessfully());
        }
    }

    using Entry =
        std::pair<std::shared_ptr<Listener>, utils::application_events::ListenerPriorityLevel>;
    std::vector<Entry> listeners;

private:
    std::vector<Entry> Copy() const { return listeners; }
};

class FakeAdsEventsProvider final : public modules::ads_service::IAdsEventsProvider {
public:
    bool IsAdsRemoved() const override { return adsRemoved; }
    // Read at each call, so flipping it mid-test takes effect at the next query.
    bool adsRemoved = false;
};

}  // namespace quendle::modules::ads_service::testing
