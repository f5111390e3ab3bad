#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "engine/events/Event.h"
#include "modules/ads_service/AdsSessionInfo.h"
#include "utils/application_events/IApplicationEventsListener.h"
#include "utils/session_tracker/ISessionService.h"

namespace quendle::modules::ads_service {

/// Knows whether an ad is on screen and ends the ads session when the application goes to the
/// background while none is: the first pause or focus loss of a foreground stretch closes the
/// session (its duration counted from the application session's start) and raises SessionEnd;
/// the next return to the foreground opens the next one. While an ad is showing both kinds of
/// application event are ignored. Main thread only.
class AdsSessionTracker final : public utils::application_events::IApplicationEventsListener {
public:
    using Clock = std::chrono::system_clock;

    explicit AdsSessionTracker(
        std::shared_ptr<utils::session_tracker::ISessionService> sessionService)
        : AdsSessionTracker(std::move(sessionService), {}) {}
    /// `now` gives the current UTC time (the system clock when empty).
    AdsSessionTracker(std::shared_ptr<utils::session_tracker::ISessionService> sessionService,
                      std::function<Clock::time_point()> now);

    /// Raised synchronously when an ads session closes.
    engine::events::Event<>& SessionEnd() { return _sessionEnd; }

    /// Called by the ads service around every interstitial and rewarded show.
    void SetAdsState(bool isAdsActive) { _isAdsActive = isAdsActive; }
    bool IsAdsActive() const noexcept { return _isAdsActive; }
    /// The application session's number and start, and the duration of the ads session that
    /// closed last (0 before the first).
    AdsSessionInfo GetSessionInfo() const;

    engine::async::Task<void> OnPause(bool isPause,
                                      engine::async::CancellationToken token) override;
    engine::async::Task<void> OnFocus(bool isFocus,
                                      engine::async::CancellationToken token) override;

private:
    void OnBackgroundChange(bool toBackground);
    void CloseSession();

    engine::events::Event<> _sessionEnd;
    std::shared_ptr<utils::session_tracker::ISessionService> _sessionService;
    std::function<Clock::time_point()> _now;
    bool _isAdsActive = false;
    bool _isOnBackground = false;
    int _sessionDuration = 0;
};

}  // namespace quendle::modules::ads_service
