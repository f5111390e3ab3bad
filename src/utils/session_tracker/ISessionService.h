#pragma once

#include <chrono>

namespace quendle::utils::session_tracker {

/// The application's session count and the start of the current session. Main thread only.
class ISessionService {
public:
    virtual ~ISessionService() = default;

    /// The current session's number: 1 on the very first run, growing by one at every start and
    /// every return from the background. 0 before Initialize.
    virtual int SessionNumber() const = 0;
    /// When the current session started (UTC).
    virtual std::chrono::system_clock::time_point SessionStartTime() const = 0;
    /// Starts counting: registers for the application's pause and focus changes and starts the
    /// first session of this run. Called once, by the first start-up step.
    virtual void Initialize() = 0;
};

}  // namespace quendle::utils::session_tracker
