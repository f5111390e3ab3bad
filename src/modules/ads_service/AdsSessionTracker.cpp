/*
 * Measures ads sessions from the application's pause and focus events. Both event kinds are
 * reduced to one "to background" flag, and OnBackgroundChange closes a session only on the step
 * from foreground to background with no ad showing.
 */
#include "modules/ads_service/AdsSessionTracker.h"

#include <utility>

namespace quendle::modules::ads_service {

AdsSessionTracker::AdsSessionTracker(
    std::shared_ptr<utils::session_tracker::ISessionService> sessionService,
    std::function<Clock::time_point()> now)
    : _sessionService(std::move(sessionService)), _now(std::move(now)) {
    // Calling an empty std::function throws, so the system clock stands in for a missing one.
    if (!_now) {
        _now = [] { return Clock::now(); };
    }
}

AdsSessionInfo AdsSessionTracker::GetSessionInfo() const {
    const auto start = _sessionService->SessionStartTime();
    const std::int64_t unixSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(start.time_since_epoch()).count();
    return AdsSessionInfo(_sessionService->SessionNumber(), unixSeconds, _sessionDuration);
}

engine::async::Task<void> AdsSessionTracker::OnPause(bool isPause,
                                                     engine::async::CancellationToken /*token*/) {
    OnBackgroundChange(isPause);
    return engine::async::Task<void>::CompletedTask();
}

engine::async::Task<void> AdsSessionTracker::OnFocus(bool isFocus,
                                                     engine::async::CancellationToken /*token*/) {
    // Losing focus counts as going to the background, hence the inverted flag.
    OnBackgroundChange(!isFocus);
    return engine::async::Task<void>::CompletedTask();
}

void AdsSessionTracker::OnBackgroundChange(bool toBackground) {
    if (_isAdsActive) {
        return;  // an ad takes the screen: the application has not really left
    }
    // A pause followed by a focus loss closes one session: the first sets _isOnBackground, and the
    // second then matches neither branch.
    if (toBackground && !_isOnBackground) {
        CloseSession();
    } else if (!toBackground && _isOnBackground) {
        _isOnBackground = false;
    }
}

// The flag and the duration are set before the event is raised, so a SessionEnd handler that calls
// GetSessionInfo gets the new duration.
void AdsSessionTracker::CloseSession() {
    _isOnBackground = true;
    // A start at 12:00:00 and a close at 12:01:30.9 give 90.
    const auto elapsed = _now() - _sessionService->SessionStartTime();
    // Whole seconds, truncated.
    _sessionDuration =
        static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
    _sessionEnd.Raise();
}

}  // namespace quendle::modules::ads_service
