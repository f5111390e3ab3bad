/*
 * Turns pause and focus events into a session count. Both kinds of event lead to the same two
 * transitions, GoToBackground and ComeBack, and the status lets only the first of a pair act.
 * Leaving stores the count, and returning starts the next session.
 */
#include "utils/session_tracker/SessionTracker.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace quendle::utils::session_tracker {

SessionTracker::SessionTracker(std::shared_ptr<engine::prefs::IPreferenceStore> preferences,
                               std::function<Clock::time_point()> now)
    : _preferences(std::move(preferences)), _now(std::move(now)) {
    if (!_preferences) {
        throw std::invalid_argument("SessionTracker: no preference store given");
    }
    if (!_now) {
        _now = [] { return Clock::now(); };
    }
}

void SessionTracker::Initialize() {
    // A stored value is outside input: one that does not fit a session number counts as none.
    const std::int64_t stored = _preferences->GetInt(SessionCountKey, 0);
    // The largest int is refused too, which leaves room for the increment that follows: a stored
    // 41 makes this session 42.
    _sessionCount =
        stored >= 0 && stored < std::numeric_limits<int>::max() ? static_cast<int>(stored) : 0;
    StartNewSession();
}

void SessionTracker::StartNewSession() {
    _sessionStartTime = _now();
    ++_sessionCount;
}

void SessionTracker::GoToBackground() {
    // A pause followed by a loss of focus is one departure.
    if (_sessionStatus == SessionStatus::Background) {
        return;
    }
    _sessionStatus = SessionStatus::Background;
    _preferences->SetInt(SessionCountKey, _sessionCount);
}

void SessionTracker::ComeBack() {
    // Gaining focus while already active, as may happen at start-up, must not count as a return.
    if (_sessionStatus != SessionStatus::Background) {
        return;
    }
    _sessionStatus = SessionStatus::Active;
    StartNewSession();
}

engine::async::Task<void> SessionTracker::OnPause(bool isPause, engine::async::CancellationToken) {
    if (isPause) {
        GoToBackground();
    } else {
        ComeBack();
    }
    // The work is done before the task is returned, so the new session is already visible to
    // whoever awaits it.
    return engine::async::Task<void>::CompletedTask();
}

engine::async::Task<void> SessionTracker::OnFocus(bool isFocus, engine::async::CancellationToken) {
    if (isFocus) {
        ComeBack();
    } else {
        GoToBackground();
    }
    return engine::async::Task<void>::CompletedTask();
}

}  // namespace quendle::utils::session_tracker
