#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/prefs/IPreferenceStore.h"
#include "utils/application_events/IApplicationEventsListener.h"
#include "utils/session_tracker/SessionStatus.h"

namespace quendle::utils::session_tracker {

/// Counts the application's sessions across runs: one at start-up and one more at every return
/// from the background, however short the time away. The count is stored under
/// "SessionCountKey" on the way into the background only, so a run that ends without going to
/// the background does not store its last increment. Main thread only.
class SessionTracker final : public application_events::IApplicationEventsListener {
public:
    using Clock = std::chrono::system_clock;

    static constexpr std::string_view SessionCountKey = "SessionCountKey";

    /// `now` gives the current UTC time (the system clock by default).
    explicit SessionTracker(std::shared_ptr<engine::prefs::IPreferenceStore> preferences,
                            std::function<Clock::time_point()> now = {});

    /// Reads the stored count (0 when absent) and starts a new session.
    void Initialize();

    int SessionCount() const noexcept { return _sessionCount; }
    /// When the current session started (UTC).
    Clock::time_point SessionStartTime() const noexcept { return _sessionStartTime; }
    SessionStatus Status() const noexcept { return _sessionStatus; }

    engine::async::Task<void> OnPause(bool isPause,
                                      engine::async::CancellationToken token) override;
    engine::async::Task<void> OnFocus(bool isFocus,
                                      engine::async::CancellationToken token) override;

private:
    void StartNewSession();
    void GoToBackground();
    void ComeBack();

    std::shared_ptr<engine::prefs::IPreferenceStore> _preferences;
    std::function<Clock::time_point()> _now;
    int _sessionCount = 0;
    Clock::time_point _sessionStartTime{};
    SessionStatus _sessionStatus = SessionStatus::Active;
};

}  // namespace quendle::utils::session_tracker
