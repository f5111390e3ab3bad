/*
 * Turns the machine's four hook calls into debug lines and answers each with an already completed
 * task, so the transition is not held up. A move from state A to state B logs the start and end of
 * A's exit, then the start and end of B's entry; where the lines stop shows how far a failed
 * transition got.
 */
#include "runtime_state_machine/implementations/LoggerStateMachineHook.h"

#include <stdexcept>
#include <utility>

namespace quendle::runtime_state_machine::implementations {

using engine::async::CancellationToken;
using engine::async::Task;

LoggerStateMachineHook::LoggerStateMachineHook(std::shared_ptr<logger::ILogger> logger)
    : _logger(std::move(logger)) {
    // Checked once here because the hook methods use the logger without testing it.
    if (!_logger) {
        throw std::invalid_argument("LoggerStateMachineHook: the logger must not be null");
    }
}

Task<void> LoggerStateMachineHook::OnBeforeEnter(data::HookEnterPayload payload,
                                                 CancellationToken) {
    // Written before the state's own entry runs, so a failing entry leaves this line without the
    // matching "Entered state".
    _logger->Debug("Starting enter to the state: {0}", payload.TargetType.FullName());
    return Task<void>::CompletedTask();
}

Task<void> LoggerStateMachineHook::OnAfterEnter(data::HookEnterPayload payload, CancellationToken) {
    _logger->Debug("Entered state: {0}", payload.TargetType.FullName());
    return Task<void>::CompletedTask();
}

Task<void> LoggerStateMachineHook::OnBeforeExit(data::HookExitPayload payload, CancellationToken) {
    _logger->Debug("Starting exit from the state: {0}", payload.CurrentType.FullName());
    return Task<void>::CompletedTask();
}

Task<void> LoggerStateMachineHook::OnAfterExit(data::HookExitPayload payload, CancellationToken) {
    // Written before the next state is created, so a failed creation shows as this line with no
    // entry line after it.
    _logger->Debug("Exit from the state finished: {0}", payload.CurrentType.FullName());
    return Task<void>::CompletedTask();
}

}  // namespace quendle::runtime_state_machine::implementations
