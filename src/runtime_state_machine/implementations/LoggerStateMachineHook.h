#pragma once

#include <memory>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "logger/ILogger.h"
#include "runtime_state_machine/abstractions/IStateMachineHook.h"
#include "runtime_state_machine/data/HookEnterPayload.h"
#include "runtime_state_machine/data/HookExitPayload.h"

namespace quendle::runtime_state_machine::implementations {

/// Writes one debug line around every exit and entry, naming the state by its full,
/// namespace-qualified type name. Every call completes at once. The exit lines name the state
/// being left, so they also work when the machine is stopping. Raises no errors.
class LoggerStateMachineHook final : public abstractions::IStateMachineHook {
public:
    /// Throws std::invalid_argument for a null logger.
    explicit LoggerStateMachineHook(std::shared_ptr<logger::ILogger> logger);

    engine::async::Task<void> OnBeforeEnter(data::HookEnterPayload payload,
                                            engine::async::CancellationToken) override;
    engine::async::Task<void> OnAfterEnter(data::HookEnterPayload payload,
                                           engine::async::CancellationToken) override;
    engine::async::Task<void> OnBeforeExit(data::HookExitPayload payload,
                                           engine::async::CancellationToken) override;
    engine::async::Task<void> OnAfterExit(data::HookExitPayload payload,
                                          engine::async::CancellationToken) override;

private:
    std::shared_ptr<logger::ILogger> _logger;
};

}  // namespace quendle::runtime_state_machine::implementations
