/*
 * Measures the cost of one state machine transition when the states and hooks do no work of their
 * own. Two empty states lead to each other on the same trigger, so the machine can be fired for as
 * long as the library wants. Both benchmarks share Configure and FireRepeatedly and differ in how
 * the machine is built: by hand with a small factory, or resolved from the service container. The
 * machine has to be configured before it is started, and started before it is fired.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string_view>

#include "engine/async/Task.h"
#include "engine/container/DiContainer.h"
#include "logger/ILogger.h"
#include "runtime_state_machine/abstractions/IStateFactory.h"
#include "runtime_state_machine/abstractions/IStateMachineHook.h"
#include "runtime_state_machine/implementations/StateBase.h"
#include "runtime_state_machine/implementations/StateMachine.h"
#include "runtime_state_machine/installers/RuntimeStateMachineInstaller.h"
#include "runtime_state_machine/installers/StateBindingExtensions.h"

namespace quendle::runtime_state_machine {
namespace {

using engine::async::CancellationToken;
using engine::async::Task;

// One trigger is enough, since it leads from either state to the other.
enum class Trigger { Next };

// A logger that formats nothing (debug off) or formats and drops every line (debug on).
class DroppingLogger final : public logger::ILogger {
public:
    explicit DroppingLogger(bool enabled) : _enabled(enabled) {}
    void Log(logger::LogLevel, std::string_view message) override {
        // Keeps the compiler from discarding the message as unused, so the cost of formatting it
        // stays in the measurement.
        benchmark::DoNotOptimize(message.data());
    }
    void Log(logger::LogLevel, const std::exception&, std::string_view) override {}
    bool IsEnabled(logger::LogLevel) const override { return _enabled; }
    logger::LogScope BeginScope(std::string_view) override { return {}; }

private:
    bool _enabled;
};

// Returns finished tasks from both steps, so a transition has nothing to wait for and the time
// left is the machine's own.
class EmptyState : public implementations::StateBase<> {
public:
    Task<void> OnEnter(CancellationToken) override { return Task<void>::CompletedTask(); }
    Task<void> OnExit(CancellationToken) override { return Task<void>::CompletedTask(); }
    void Dispose() override {}
};
// Two separate types are needed because transitions and the factory identify a state by its type.
class FirstState final : public EmptyState {};
class SecondState final : public EmptyState {};

// Makes a new state object per call, so allocation is part of the measured transition. A type
// other than the two known ones throws.
class Factory final : public abstractions::IStateFactory {
public:
    std::shared_ptr<abstractions::IState> Create(const data::StateType& type) override {
        if (type == data::StateType::Of<FirstState>()) {
            return std::make_shared<FirstState>();
        }
        if (type == data::StateType::Of<SecondState>()) {
            return std::make_shared<SecondState>();
        }
        throw std::out_of_range("unknown state");
    }
};

class EmptyHook final : public abstractions::IStateMachineHook {
public:
    Task<void> OnBeforeEnter(data::HookEnterPayload, CancellationToken) override {
        return Task<void>::CompletedTask();
    }
    Task<void> OnAfterEnter(data::HookEnterPayload, CancellationToken) override {
        return Task<void>::CompletedTask();
    }
    Task<void> OnBeforeExit(data::HookExitPayload, CancellationToken) override {
        return Task<void>::CompletedTask();
    }
    Task<void> OnAfterExit(data::HookExitPayload, CancellationToken) override {
        return Task<void>::CompletedTask();
    }
};

using Machine = implementations::StateMachine<Trigger>;

// Builds the cycle FirstState, SecondState, FirstState on Next. After an even number of fires the
// machine is back in FirstState.
void Configure(Machine& machine) {
    machine.SetInitialState<FirstState>().Configure<FirstState>().AllowTransition<SecondState>(
        Trigger::Next);
    machine.Configure<SecondState>().AllowTransition<FirstState>(Trigger::Next);
    // Two separate hook instances, matching the "two hooks" in the benchmark names.
    machine.AddHook(std::make_shared<EmptyHook>());
    machine.AddHook(std::make_shared<EmptyHook>());
}

// Starts the machine, times the fires and shuts it down again; the caller must pass a configured
// machine that has not been started, and cannot use it afterwards.
void FireRepeatedly(benchmark::State& state, Machine& machine) {
    int changes = 0;
    // The callback holds a reference to the local counter, so it must be unsubscribed before this
    // function returns.
    const auto subscription =
        machine.SubscribeOnStateChanged([&](abstractions::IState&) { ++changes; });
    // Entering the initial state happens before the timed loop and is not counted.
    machine.Start({}).GetResult();
    for (auto _ : state) {
        Task<void> fire = machine.Fire(Trigger::Next, {});
        // Nothing here drives a clock or a scheduler, so a pending task would have no one to
        // finish it. Reporting an error also avoids timing a transition that is only half done.
        if (!fire.IsCompleted()) {
            state.SkipWithError("the transition did not complete at once");
            break;
        }
        fire.GetResult();
    }
    benchmark::DoNotOptimize(changes);
    machine.UnsubscribeOnStateChanged(subscription);
    machine.Dispose();
}

// One Fire whose steps all complete at once, with two hooks attached and a state-change
// subscriber: exit, dispose, create, enter, notify. Argument: whether debug lines are formatted.
void BM_FireWithTwoHooks(benchmark::State& state) {
    Machine machine(std::make_shared<Factory>(),
                    std::make_shared<DroppingLogger>(state.range(0) != 0));
    Configure(machine);
    FireRepeatedly(state, machine);
}
// Runs twice, listed as debugLines:0 and debugLines:1; the difference between them is the price of
// the debug lines.
BENCHMARK(BM_FireWithTwoHooks)->Arg(0)->Arg(1)->ArgName("debugLines");

// The same with the machine, its factory and the states from the service container, as the
// application wires them (debug lines formatted).
void BM_FireWithTwoHooksThroughTheContainer(benchmark::State& state) {
    engine::container::DiContainer container;
    // The logger is enabled, so compare this benchmark with debugLines:1 rather than debugLines:0.
    container.Bind<logger::ILogger>().FromInstance(std::make_shared<DroppingLogger>(true));
    container.Install<installers::RuntimeStateMachineInstaller>();
    installers::StateBindingExtensions::BindState<FirstState>(container);
    installers::StateBindingExtensions::BindState<SecondState>(container);
    // Resolved once, before the timed loop, so building the machine is not counted.
    const auto machine = container.Resolve<Machine>();
    Configure(*machine);
    FireRepeatedly(state, *machine);
}
BENCHMARK(BM_FireWithTwoHooksThroughTheContainer);

}  // namespace
}  // namespace quendle::runtime_state_machine

BENCHMARK_MAIN();
