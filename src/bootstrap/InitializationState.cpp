/*
 * Runs the start-up as one detached coroutine and reports its end through the notifier. Entering
 * the state copies the participant lists and shared pointers into that coroutine, which goes
 * through the phases in turn and finishes with either a completion request or a failure request.
 * The state's own tasks carry no result of the start-up, so the notifier is where callers learn of
 * it.
 */
#include "bootstrap/InitializationState.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/async/Forget.h"
#include "engine/async/WhenAll.h"

namespace quendle::bootstrap {

using engine::async::CancellationToken;
using engine::async::Task;

namespace {

// Deliberately not a coroutine: the list is read only before the return, so holding it by
// reference is enough. An exception thrown directly by an `Initialize` call leaves the loop at
// once, and later participants are not called.
template <class TParticipant>
Task<void> InitializeTogether(const std::vector<std::shared_ptr<TParticipant>>& participants) {
    std::vector<Task<void>> running;
    running.reserve(participants.size());
    for (const auto& participant : participants) {
        running.push_back(participant->Initialize(CancellationToken{}));
    }
    return engine::async::WhenAll(std::move(running));
}

// A free coroutine holding its own references: the state may be exited and destroyed while
// a phase is still running (the completion request below already leaves it).
Task<void> Bootstrap(
    std::vector<std::shared_ptr<abstractions::IPreparationStep>> preparationSteps,
    std::shared_ptr<const InitialSequence> sequence,
    std::vector<std::shared_ptr<abstractions::IBaseInitialize>> baseInitializes,
    std::vector<std::shared_ptr<abstractions::IBootstrapInitialize>> bootstrapInitializers,
    std::shared_ptr<main::root_state::IChangeRootStateNotifier> notifier) {
    try {
        co_await InitializeTogether(preparationSteps);
        // With an empty list the loop body never runs and control goes straight to the third
        // phase.
        for (std::size_t index = 0; index < sequence->size(); ++index) {
            co_await (*sequence)[index]->Initialize(CancellationToken{});
        }
        co_await InitializeTogether(baseInitializes);
        co_await InitializeTogether(bootstrapInitializers);
    } catch (...) {
        notifier->RequestStartupFailed(std::current_exception());
        // Rethrowing makes the task itself fail, which is how `Forget` gets to see the error.
        throw;
    }
    // Outside the try block, so an exception from this request is not announced as a failed
    // start-up.
    notifier->RequestInitializationCompleted();
}

}  // namespace

InitializationState::InitializationState(
    std::vector<std::shared_ptr<abstractions::IPreparationStep>> preInitInitializes,
    std::vector<std::shared_ptr<abstractions::IBaseInitialize>> baseInitializes,
    std::vector<std::shared_ptr<abstractions::IBootstrapInitialize>> bootstrapInitializers,
    std::shared_ptr<main::root_state::IChangeRootStateNotifier> changeRootStateNotifier,
    std::shared_ptr<const InitialSequence> initialSequenceSteps,
    std::shared_ptr<engine::app::IApplicationPlatform> platform)
    : _bootstrapInitializers(std::move(bootstrapInitializers)),
      _preInitInitializes(std::move(preInitInitializes)),
      _baseInitializes(std::move(baseInitializes)),
      _changeRootStateNotifier(std::move(changeRootStateNotifier)),
      _initialSequenceSteps(std::move(initialSequenceSteps)),
      _platform(std::move(platform)) {
    // Tests the members, since the parameters have been moved from by now. The participant lists
    // may be empty.
    if (!_changeRootStateNotifier || !_initialSequenceSteps || !_platform) {
        throw std::invalid_argument(
            "InitializationState: the notifier, the sequence and the platform must be given");
    }
}

Task<void> InitializationState::OnEnter(CancellationToken) {
    _platform->SetMultiTouchEnabled(false);
    engine::async::Forget(Bootstrap(_preInitInitializes, _initialSequenceSteps, _baseInitializes,
                                    _bootstrapInitializers, _changeRootStateNotifier),
                          "InitializationState bootstrap");
    return Task<void>::CompletedTask();
}

// Leaves a running bootstrap alone; nothing here cancels or awaits it.
Task<void> InitializationState::OnExit(CancellationToken) {
    return Task<void>::CompletedTask();
}

}  // namespace quendle::bootstrap
