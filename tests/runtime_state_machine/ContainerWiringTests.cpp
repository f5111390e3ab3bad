/*
 * Checks that the container builds state machines, states, the state factory and logging hooks
 * with the lifetimes the tests below expect. The fixture binds one shared script and a method that
 * makes and keeps a logger for each request, then runs the installers and binds three of the four
 * state types. The states write their construction, entry, exit and disposal to the script, so a
 * test drives a resolved machine and compares the script or the logger names with the expected
 * order. The last test leaves the fixture aside and runs an installer through a scene context, to
 * show which container receives the bindings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "StateMachineFixture.h"
#include "engine/async/TaskDiagnostics.h"
#include "engine/container/ContainerException.h"
#include "engine/container/DiContainer.h"
#include "engine/container/IFactory.h"
#include "engine/container/ProjectContext.h"
#include "engine/container/SceneContext.h"
#include "runtime_state_machine/abstractions/IStateFactory.h"
#include "runtime_state_machine/implementations/LoggerStateMachineHook.h"
#include "runtime_state_machine/implementations/StateBase.h"
#include "runtime_state_machine/implementations/StateMachine.h"
#include "runtime_state_machine/installers/ComponentStateMachineInstaller.h"
#include "runtime_state_machine/installers/LoggerStateMachineInstaller.h"
#include "runtime_state_machine/installers/RuntimeStateMachineInstaller.h"
#include "runtime_state_machine/installers/StateBindingExtensions.h"
#include "support/RecordingLogger.h"

namespace quendle::runtime_state_machine::tests {
namespace {

using engine::container::DiContainer;
using installers::StateBindingExtensions;
using quendle::tests::RecordingLogger;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// A second trigger type, so that the tests can ask the same container for two different machine
// types.
enum class SettingsStateMachineTrigger { MainSettings, About };

// States built by the container: their one dependency is the shared script.
template <class Derived>
class InjectedState : public implementations::StateBase<> {
public:
    // The record is made from the member, because the parameter has already been moved from by
    // then.
    explicit InjectedState(std::shared_ptr<Script> script)
        : _script(std::move(script)),
          _record(*_script, engine::type_name::ShortTypeName<Derived>()) {
        // Written by the constructor itself, so the script shows when the container really built
        // the object, and a state that was never built leaves no line at all.
        _record.Record("constructed");
    }
    Task<void> OnEnter(CancellationToken token) override { return _record.Run("OnEnter", token); }
    Task<void> OnExit(CancellationToken token) override { return _record.Run("OnExit", token); }
    void Dispose() override { _record.Record("Dispose"); }

private:
    // Must stay declared before the record: members are initialized in this order, and the record
    // is built from the script this pointer holds.
    std::shared_ptr<Script> _script;
    StateRecord _record;
};

class LobbyState final : public InjectedState<LobbyState> {
    using InjectedState::InjectedState;
};

class LevelState final : public implementations::StateBase<CoreStatePayload> {
public:
    // Written out in full because InjectedState derives from the StateBase without a payload,
    // while this state needs the one that takes CoreStatePayload.
    explicit LevelState(std::shared_ptr<Script> script)
        : _script(std::move(script)), _record(*_script, "LevelState") {
        _record.Record("constructed");
    }
    using StateBase::OnEnter;
    // The description of the payload goes into the recorded call, so CoreStatePayload{1} shows up
    // as OnEnter(level 1). This override would hide the other OnEnter overloads of the base
    // without the using-declaration above it.
    Task<void> OnEnter(CoreStatePayload payload, CancellationToken token) override {
        return _record.Run("OnEnter", token, Describe(payload));
    }
    Task<void> OnExit(CancellationToken token) override { return _record.Run("OnExit", token); }
    void Dispose() override { _record.Record("Dispose"); }

private:
    std::shared_ptr<Script> _script;
    StateRecord _record;
};

// A state known to the machine only by its contract.
class IPauseState : public abstractions::IPureState {};

// Derives from the contract alone, not from StateBase, so it supplies entry, exit and disposal
// itself.
class PauseState final : public IPauseState {
public:
    explicit PauseState(std::shared_ptr<Script> script)
        : _script(std::move(script)), _record(*_script, "PauseState") {
        _record.Record("constructed");
    }
    Task<void> OnEnter(CancellationToken token) override { return _record.Run("OnEnter", token); }
    Task<void> OnExit(CancellationToken token) override { return _record.Run("OnExit", token); }
    void Dispose() override { _record.Record("Dispose"); }

private:
    std::shared_ptr<Script> _script;
    StateRecord _record;
};

// Configured in a machine, never registered in the container.
class UnboundState final : public InjectedState<UnboundState> {
    using InjectedState::InjectedState;
};

using RootMachine = implementations::StateMachine<RootStateMachineTrigger>;
using SettingsMachine = implementations::StateMachine<SettingsStateMachineTrigger>;

/// A container with the state machine's installers, the test states, and loggers that keep
/// their lines, each under the name the container gives it.
class ContainerWiringTest : public ::testing::Test {
protected:
    ContainerWiringTest() {
        // Binding the instance gives the container's states the same script object that the tests
        // read.
        container.Bind<Script>().FromInstance(script);
        // Being transient, the method runs once for each request, so every consumer gets its own
        // logger and adds its own entry to the list, in the order of the requests.
        container.Bind<logger::ILogger>()
            .FromMethod([this](const engine::container::InjectContext& request) {
                auto logger = std::make_shared<RecordingLogger>();
                // The name is copied into a string that the entry owns. A list of pairs is used,
                // not a map, because two consumers of one type give the same name twice.
                loggers.emplace_back(std::string(request.ConsumerShortName()), logger);
                return logger;
            })
            .AsTransient();
        container.Install<installers::RuntimeStateMachineInstaller>();
        container.Install<installers::LoggerStateMachineInstaller>();
        StateBindingExtensions::BindState<LobbyState>(container);
        StateBindingExtensions::BindState<LevelState>(container);
        // Binds the contract to the class behind it, so machines can name IPauseState in their
        // tables. UnboundState gets no such line on purpose: one test needs a state the container
        // doesn't know.
        StateBindingExtensions::BindState<IPauseState, PauseState>(container);
    }

    // Taken after the constructor has filled the container, so only frames that the test itself
    // leaves behind make a difference.
    void SetUp() override { _framesBefore = engine::async::TaskDiagnostics::LiveFrames(); }
    void TearDown() override {
        // The test body's locals are gone by now. Disposing the container before the count is read
        // lets the comparison see what remains after both.
        container.Dispose();
        if constexpr (engine::async::TaskDiagnostics::IsCounting) {
            EXPECT_EQ(engine::async::TaskDiagnostics::LiveFrames(), _framesBefore)
                << "a task frame leaked";
        }
    }

    // Resolves a new machine on each call, which also adds one more entry to the loggers. The
    // table leads from LobbyState to a bound state, to a contract and to an unregistered state,
    // one trigger for each case.
    std::shared_ptr<RootMachine> LobbyMachine() {
        auto machine = container.Resolve<RootMachine>();
        machine->SetInitialState<LobbyState>()
            .Configure<LobbyState>()
            .AllowTransition<LevelState>(Trigger::Game)
            .AllowTransition<IPauseState>(Trigger::MainMenu)
            .AllowTransition<UnboundState>(Trigger::UserDeletion);
        // Lets LevelState follow itself, so that firing Game twice replaces one instance with
        // another of the same type.
        machine->Configure<LevelState>().AllowTransition<LevelState>(Trigger::Game);
        return machine;
    }

    // Keeps the order and the repeats, so a test sees both who asked for a logger and how often.
    std::vector<std::string> LoggerNames() const {
        std::vector<std::string> names;
        for (const auto& [name, logger] : loggers) {
            names.push_back(name);
        }
        return names;
    }

    std::shared_ptr<Script> script = std::make_shared<Script>();
    std::vector<std::pair<std::string, std::shared_ptr<RecordingLogger>>> loggers;
    // Declared last and therefore destroyed first: the logger binding captures the fixture and
    // writes to the list above.
    DiContainer container;

private:
    std::int64_t _framesBefore = 0;
};

TEST_F(ContainerWiringTest, EveryRequestForAMachineGetsANewOneWithTheSharedFactoryAndItsOwnLogger) {
    const auto first = container.Resolve<SettingsMachine>();
    const auto second = container.Resolve<SettingsMachine>();
    const auto root = container.Resolve<RootMachine>();

    EXPECT_NE(first, second);
    EXPECT_EQ(container.Resolve<abstractions::IStateFactory>(),
              container.Resolve<abstractions::IStateFactory>());
    // The factory was resolved twice just before this, yet only the three machines appear, since
    // the factory asks for no logger.
    EXPECT_THAT(LoggerNames(), ElementsAre("StateMachine<SettingsStateMachineTrigger>",
                                           "StateMachine<SettingsStateMachineTrigger>",
                                           "StateMachine<RootStateMachineTrigger>"));

    // Independent: starting one leaves the other unstarted.
    first->SetInitialState<LobbyState>();
    // An initial state is enough to start; neither machine has a transition table.
    second->SetInitialState<LobbyState>();
    // Completed is a public static member, so it can be used here although this fixture doesn't
    // derive from StateMachineTest.
    StateMachineTest::Completed(first->Start({}));
    StateMachineTest::Completed(second->Start({}));
    StateMachineTest::Completed(first->Stop({}));
    Task<void> fire = first->Fire(SettingsStateMachineTrigger::About, {});
    EXPECT_TRUE(fire.IsFaulted()) << "the stopped machine is not initialized";
    Task<void> restart = second->Start({});
    EXPECT_TRUE(restart.IsFaulted()) << "the other machine is still running";
    first->Dispose();
    second->Dispose();
}

TEST_F(ContainerWiringTest, EachEntryGetsANewInjectedInstanceAndTheOldOneIsDisposedFirst) {
    const auto machine = LobbyMachine();
    StateMachineTest::Completed(machine->Start({}));
    StateMachineTest::Completed(machine->Fire(Trigger::Game, CoreStatePayload{1}, {}));
    StateMachineTest::Completed(machine->Fire(Trigger::Game, CoreStatePayload{2}, {}));

    // The number after the name counts the states created so far across all types: the lobby is 1
    // and the two levels are 2 and 3. Each old state is disposed before the next is constructed.
    EXPECT_THAT(
        script->calls,
        ElementsAre("LobbyState#1.constructed", "LobbyState#1.OnEnter", "LobbyState#1.OnExit",
                    "LobbyState#1.Dispose", "LevelState#2.constructed",
                    "LevelState#2.OnEnter(level 1)", "LevelState#2.OnExit", "LevelState#2.Dispose",
                    "LevelState#3.constructed", "LevelState#3.OnEnter(level 2)"));
    // Disposed only after the comparison, because this disposes LevelState#3 and would add a line
    // to the script.
    machine->Dispose();
}

TEST_F(ContainerWiringTest, AStateBoundUnderAContractIsEnteredThroughTheContract) {
    const auto machine = LobbyMachine();
    StateMachineTest::Completed(machine->Start({}));
    StateMachineTest::Completed(machine->Fire(Trigger::MainMenu, {}));
    // The script holds the name of the class behind the contract, and number 2 because the lobby
    // was made first.
    EXPECT_THAT(script->calls, Contains("PauseState#2.OnEnter"));
    machine->Dispose();
}

TEST_F(ContainerWiringTest, AnUnregisteredStateFailsWithTheContainersErrorAfterTheOldStateLeft) {
    const auto machine = LobbyMachine();
    StateMachineTest::Completed(machine->Start({}));

    Task<void> fire = machine->Fire(Trigger::UserDeletion, {});

    ASSERT_TRUE(fire.IsFaulted());
    try {
        // GetResult rethrows the stored failure; reaching the next line means there was none.
        fire.GetResult();
        FAIL() << "no failure";
    } catch (const engine::container::ContainerException& error) {
        EXPECT_THAT(error.what(), HasSubstr("UnboundState"));
        EXPECT_THAT(error.what(), HasSubstr("not registered"));
    }
    // The old state is exited and disposed before the new one is requested, so a failed creation
    // doesn't bring it back. The second check proves that no UnboundState constructor ran.
    EXPECT_THAT(script->calls, Contains("LobbyState#1.Dispose"));
    EXPECT_THAT(script->calls, Not(Contains(HasSubstr("UnboundState"))));
}

TEST_F(ContainerWiringTest, TheFactoryMakesStatesByTypeAndByCompileTimeType) {
    const auto factory = container.Resolve<abstractions::IStateFactory>();
    const std::shared_ptr<LevelState> typed = factory->Create<LevelState>();
    const std::shared_ptr<abstractions::IState> byType =
        factory->Create(data::StateType::Of<LevelState>());
    ASSERT_NE(typed, nullptr);
    ASSERT_NE(byType, nullptr);
    EXPECT_NE(typed.get(), dynamic_cast<LevelState*>(byType.get()));
    // Needed beside the check above: a cast to the wrong type gives null, which would also differ
    // from the typed pointer.
    EXPECT_NE(dynamic_cast<LevelState*>(byType.get()), nullptr);
}

TEST_F(ContainerWiringTest, TheLoggingHookFactoryMakesANewHookWithItsOwnLoggerPerCreate) {
    const auto hooks =
        container.Resolve<engine::container::IFactory<implementations::LoggerStateMachineHook>>();
    std::shared_ptr<implementations::LoggerStateMachineHook> first = hooks->Create();
    std::shared_ptr<implementations::LoggerStateMachineHook> second = hooks->Create();
    EXPECT_NE(first, second);
    // Checked before LobbyMachine is called, since resolving a machine adds a third logger.
    EXPECT_THAT(LoggerNames(), ElementsAre("LoggerStateMachineHook", "LoggerStateMachineHook"));

    const auto machine = LobbyMachine();
    machine->AddHook(first);
    StateMachineTest::Completed(machine->Start({}));
    // Entry 0 belongs to the hook made first. This is a reference into the vector, so no further
    // logger may be requested while it is in use.
    const auto& hookLogger = loggers[0].second;
    // Start gives only the two entry lines. The full name contains the anonymous part because
    // LobbyState is in an unnamed namespace.
    EXPECT_THAT(hookLogger->TextsAt(logger::LogLevel::Debug),
                ElementsAre("Starting enter to the state: "
                            "quendle::runtime_state_machine::tests::{anonymous}::LobbyState",
                            "Entered state: "
                            "quendle::runtime_state_machine::tests::{anonymous}::LobbyState"));
    // The second hook was never attached to the machine, so its own logger stays empty.
    EXPECT_TRUE(loggers[1].second->Lines().empty());
    machine->Dispose();
}

TEST(ComponentStateMachineInstallerTest, InstallsTheMachineIntoTheContextItIsListedOn) {
    engine::container::ProjectContext project;
    engine::container::SceneContext scene(project);
    // The machine needs a logger, and this test has no fixture to bind one, so the scene gets it
    // here.
    scene.Container().Bind<logger::ILogger>().FromInstance(std::make_shared<RecordingLogger>());
    scene.AddInstaller(std::make_unique<installers::ComponentStateMachineInstaller>());
    scene.Run();

    EXPECT_NE(scene.Container().Resolve<SettingsMachine>(), nullptr);
    EXPECT_NE(scene.Container().Resolve<abstractions::IStateFactory>(), nullptr);
    // The scene's bindings don't reach up into the project's container, so the same request fails
    // there.
    EXPECT_THROW(project.Container().Resolve<abstractions::IStateFactory>(),
                 engine::container::ContainerException);
}

}  // namespace
}  // namespace quendle::runtime_state_machine::tests
