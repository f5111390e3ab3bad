/*
 * Starts the session count synchronously and returns an already completed task. Initialize is not
 * a coroutine, so an exception from the service leaves the call itself instead of being stored in
 * the task.
 */
#include "bootstrap/steps/SessionState.h"

#include <stdexcept>
#include <utility>

namespace quendle::bootstrap::steps {

SessionState::SessionState(std::shared_ptr<utils::session_tracker::ISessionService> sessionService)
    : _sessionService(std::move(sessionService)) {
    if (!_sessionService) {
        throw std::invalid_argument("SessionState: a session service is required");
    }
}

engine::async::Task<void> SessionState::Initialize(engine::async::CancellationToken) {
    _sessionService->Initialize();
    return engine::async::Task<void>::CompletedTask();
}

}  // namespace quendle::bootstrap::steps
