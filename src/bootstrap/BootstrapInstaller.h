#pragma once

#include <memory>

#include "bootstrap/InitializationState.h"
#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "engine/container/InjectContext.h"

namespace quendle::bootstrap {

/// The classes of the start-up sequence, in the order they run.
template <class... TSteps>
struct OrderedSteps {};

/// The start-up sequence of this build. The session, consent, social SDK, analytics SDK,
/// attribution, login, remote configuration and ads steps join it, in that order, as they are
/// built.
using InitialSequenceSteps = OrderedSteps<>;

/// Registers the start-up sequence: the read-only list `InitialSequence`, transient, made by
/// `BindOrderedSequence` (one new instance of each step class, in list order, for every
/// request), and each step class as itself, transient. The steps are not registered under
/// `IInitialSequenceStep`: the list is the only way they reach the initialization state.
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
