#pragma once

#include <memory>

#include "bootstrap/InitializationState.h"
#include "bootstrap/steps/AdsInitState.h"
#include "bootstrap/steps/AppsflyerInitState.h"
#include "bootstrap/steps/FacebookInitState.h"
#include "bootstrap/steps/FirebaseInitState.h"
#include "bootstrap/steps/GdprState.h"
#include "bootstrap/steps/LoginStep.h"
#include "bootstrap/steps/RemoteConfigsInitState.h"
#include "bootstrap/steps/SessionState.h"
#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "engine/container/InjectContext.h"
#include "logger/installers/LoggerInstaller.h"

namespace quendle::bootstrap {

/// The classes of the start-up sequence, in the order they run.
template <class... TSteps>
struct OrderedSteps {};

/// The start-up sequence of the game: the session count, the privacy consent, the social SDK,
/// the Firebase SDK, the attribution SDK, the backend login, the remote configuration and the
/// ads.
using InitialSequenceSteps =
    OrderedSteps<steps::SessionState, steps::GdprState, steps::FacebookInitState,
                 steps::FirebaseInitState, steps::AppsflyerInitState, steps::LoginStep,
                 steps::RemoteConfigsInitState, steps::AdsInitState>;

/// Registers the start-up sequence: the read-only list `InitialSequence`, transient, made by
/// `BindOrderedSequence` (one new instance of each step class, in list order, for every
/// request), and each step class as itself, transient. The steps are not registered under
/// `IInitialSequenceStep`: the list is the only way they reach the initialization state. The
/// social and Firebase steps log under their namespace-qualified class names.
template <class TSteps = InitialSequenceSteps>
class BasicBootstrapInstaller;

template <class... TSteps>
class BasicBootstrapInstaller<OrderedSteps<TSteps...>> final
    : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<InitialSequence>()
            .FromMethod([](const engine::container::InjectContext& request) {
                return BindOrderedSequence(request.Container());
            })
            .AsTransient();
        (container.Bind<TSteps>().AsTransient(), ...);
        logger::installers::LoggerInstaller::BindFullNameLogger<steps::FacebookInitState>(
            container);
        logger::installers::LoggerInstaller::BindFullNameLogger<steps::FirebaseInitState>(
            container);
    }

    static std::shared_ptr<InitialSequence> BindOrderedSequence(
        engine::container::DiContainer& container) {
        auto sequence = std::make_shared<InitialSequence>();
        sequence->reserve(sizeof...(TSteps));
        (sequence->push_back(container.Resolve<TSteps>()), ...);
        return sequence;
    }
};

using BootstrapInstaller = BasicBootstrapInstaller<>;

}  // namespace quendle::bootstrap
