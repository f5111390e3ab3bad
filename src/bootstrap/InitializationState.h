#pragma once

#include <memory>
#include <vector>

#include "bootstrap/abstractions/IBaseInitialize.h"
#include "bootstrap/abstractions/IBootstrapInitialize.h"
#include "bootstrap/abstractions/IInitialSequenceStep.h"
#include "bootstrap/abstractions/IPreparationStep.h"
#include "engine/app/IApplicationPlatform.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "main/root_state/IChangeRootStateNotifier.h"
#include "runtime_state_machine/implementations/StateBase.h"

namespace quendle::bootstrap {

/// The ordered list of the start-up sequence, as `BootstrapInstaller` makes it: new step
/// instances for every initialization state.
using InitialSequence = std::vector<std::shared_ptr<abstractions::IInitialSequenceStep>>;

/// The first state of the root machine: the application's start-up in four phases.
///
/// `OnEnter` switches multi-touch off (the frame-rate cap stays the command line's), starts the
/// bootstrap without awaiting it and completes at once. The bootstrap runs, each phase after the
/// previous one has ended:
/// 1. every `IPreparationStep`, started in registration order and awaited together;
/// 2. the steps of the sequence list one after another, each awaited before the next (the
///    count is read again before each step);
/// 3. every `IBaseInitialize`, together;
/// 4. every `IBootstrapInitialize`, together (each runs up to its first wait before the next
///    is called);
/// then `RequestInitializationCompleted`. An empty phase costs no frame.
///
/// A failing participant ends the bootstrap there: nothing later runs, the completion is not
/// requested, the failure goes to the unobserved-failure report (logged) and the notifier's
/// `RequestStartupFailed` is raised with it, so the player can be offered a retry. The
/// bootstrap keeps what it needs alive itself, so it may outlive the state. Main thread only.
class InitializationState final : public runtime_state_machine::implementations::StateBase<> {
public:
    InitializationState(
        std::vector<std::shared_ptr<abstractions::IPreparationStep>> preInitInitializes,
        std::vector<std::shared_ptr<abstractions::IBaseInitialize>> baseInitializes,
        std::vector<std::shared_ptr<abstractions::IBootstrapInitialize>> bootstrapInitializers,
        std::shared_ptr<main::root_state::IChangeRootStateNotifier> changeRootStateNotifier,
        std::shared_ptr<const InitialSequence> initialSequenceSteps,
        std::shared_ptr<engine::app::IApplicationPlatform> platform);

    engine::async::Task<void> OnEnter(engine::async::CancellationToken cancellationToken) override;
    engine::async::Task<void> OnExit(engine::async::CancellationToken cancellationToken) override;
    void Dispose() override {}

private:
    std::vector<std::shared_ptr<abstractions::IBootstrapInitialize>> _bootstrapInitializers;
    std::vector<std::shared_ptr<abstractions::IPreparationStep>> _preInitInitializes;
    std::vector<std::shared_ptr<abstractions::IBaseInitialize>> _baseInitializes;
    std::shared_ptr<main::root_state::IChangeRootStateNotifier> _changeRootStateNotifier;
    std::shared_ptr<const InitialSequence> _initialSequenceSteps;
    std::shared_ptr<engine::app::IApplicationPlatform> _platform;
};

}  // namespace quendle::bootstrap
