/*
 * Runs the game's initialization state over recording participants and checks the order of its
 * phases, what a waiting or failing participant does to the rest, and which outcome is announced.
 * The participants and the notifier's two outcome events write to one shared log, so a single
 * comparison covers both order and result. A test fills the lists, makes the state, calls
 * `OnEnter`, and then moves things on by releasing a waiting step or running the test clock. The
 * last test leaves the state aside and checks how the installer builds the step sequence in the
 * container.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bootstrap/BootstrapInstaller.h"
#include "bootstrap/InitializationState.h"
#include "engine/async/CompletionSource.h"
#include "engine/container/DiContainer.h"
#include "main/root_state/ChangeRootStateNotifier.h"
#include "support/AsyncTestFixture.h"

namespace quendle::bootstrap {
namespace {

using engine::async::CancellationToken;
using engine::async::CompletionSource;
using engine::async::Task;

using Log = std::vector<std::string>;

/// A participant of any phase: records its name when called and completes at once, fails, or
/// waits for `Release`.
template <class TInterface>
class RecordingStep final : public TInterface {
public:
    // Chooses the task that `Initialize` hands back: already completed, already faulted, or
    // pending until `Release`.
    enum class Mode { Complete, Fail, Wait };

    RecordingStep(std::string name, std::shared_ptr<Log> log, Mode mode = Mode::Complete)
        : _name(std::move(name)), _log(std::move(log)), _mode(mode) {}

    // The name is logged before the mode is looked at, so a failing or waiting participant still
    // shows up in the log as started. The token is ignored, so cancelling cannot end a waiting
    // step.
    Task<void> Initialize(CancellationToken) override {
        _log->push_back(_name);
        if (_mode == Mode::Fail) {
            // The failure travels inside the returned task and is not thrown from the call, so the
            // caller meets it when it looks at the task. A step named "broken" fails with "broken
            // failed".
            return Task<void>::FromException(
                std::make_exception_ptr(std::runtime_error(_name + " failed")));
        }
        if (_mode == Mode::Wait) {
            return _release.GetTask();
        }
        return Task<void>::CompletedTask();
    }

    // What waits on the step continues inside this call, so a test can compare the log on the very
    // next line without running a frame.
    void Release() { _release.TrySetResult(); }

private:
    std::string _name;
    std::shared_ptr<Log> _log;
    Mode _mode;
    // Matters in `Wait` mode alone; the other two modes return before its task is handed out.
    CompletionSource<void> _release;
};

using Step = RecordingStep<abstractions::IInitialSequenceStep>;
using Preparation = RecordingStep<abstractions::IPreparationStep>;
using Base = RecordingStep<abstractions::IBaseInitialize>;
using Bootstrap = RecordingStep<abstractions::IBootstrapInitialize>;

// The starting values differ from what a call would leave behind, which lets a test tell "set"
// from "never touched".
class RecordingPlatform final : public engine::app::IApplicationPlatform {
public:
    void SetTargetFrameRate(int framesPerSecond) override { frameRate = framesPerSecond; }
    void SetMultiTouchEnabled(bool enabled) override { multiTouch = enabled; }
    void SetBackgroundLoadingPriority(engine::app::BackgroundLoadingPriority) override {}
    // Stays empty until a frame rate is set, so an untouched rate cannot be confused with a rate
    // of some value.
    std::optional<int> frameRate;
    // Starts as true, so reading false later proves that the start-up switched it off.
    bool multiTouch = true;
};

class InitializationStateTest : public engine::async::testing::AsyncTest {
protected:
    // Both subscriptions are in place before a test can make its state. That matters because a
    // start-up with nothing to wait for announces its outcome before `OnEnter` returns.
    void SetUp() override {
        AsyncTest::SetUp();
        notifier->RequestedInitializationCompleted().Subscribe(
            [this] { log->push_back("completed"); });
        // The prefix is put before the exception's own text, so a step named "broken" ends the log
        // with "failed: broken failed".
        notifier->RequestedStartupFailed().Subscribe([this](std::exception_ptr failure) {
            log->push_back("failed: " + engine::async::testing::MessageOf(failure));
        });
    }

    // Returns the step so that a test can keep it and release it later; the sequence shares
    // ownership of the same object.
    std::shared_ptr<Step> AddStep(const std::string& name, Step::Mode mode = Step::Mode::Complete) {
        auto step = std::make_shared<Step>(name, log, mode);
        sequence->push_back(step);
        return step;
    }

    // Called after the lists are filled in each test. The state gets the fixture's own notifier
    // and platform, which is how the tests see its effects.
    std::unique_ptr<InitializationState> MakeState() {
        return std::make_unique<InitializationState>(preparation, base, bootstraps, notifier,
                                                     sequence, platform);
    }

    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::vector<std::shared_ptr<abstractions::IPreparationStep>> preparation;
    std::vector<std::shared_ptr<abstractions::IBaseInitialize>> base;
    std::vector<std::shared_ptr<abstractions::IBootstrapInitialize>> bootstraps;
    std::shared_ptr<InitialSequence> sequence = std::make_shared<InitialSequence>();
    std::shared_ptr<main::root_state::ChangeRootStateNotifier> notifier =
        std::make_shared<main::root_state::ChangeRootStateNotifier>();
    std::shared_ptr<RecordingPlatform> platform = std::make_shared<RecordingPlatform>();
};

TEST_F(InitializationStateTest, RunsThePhasesInOrderAndThenRequestsTheCompletion) {
    preparation.push_back(std::make_shared<Preparation>("prepare", log));
    for (const char* name :
         {"SessionState", "GdprState", "FacebookInitState", "FirebaseInitState",
          "AppsflyerInitState", "LoginStep", "RemoteConfigsInitState", "AdsInitState"}) {
        AddStep(name);
    }
    // Added after the sequence steps but before the bootstraps; the lists are separate, so the
    // order in the log comes from the state and not from the order of filling.
    base.push_back(std::make_shared<Base>("base", log));
    for (const char* name : {"UserDataBootstrap", "AndroidAdsIdentifierProvider",
                             "GeneralConfigHandler", "AdsEventProviderBootstrap"}) {
        bootstraps.push_back(std::make_shared<Bootstrap>(name, log));
    }
    auto state = MakeState();

    Task<void> entry = state->OnEnter(CancellationToken{});

    // Everything completes at once here, so the whole start-up ran inside the entry, without a
    // frame.
    EXPECT_TRUE(entry.IsCompletedSuccessfully());
    // Fifteen entries: one preparation, eight steps, one base, four bootstraps and the completion.
    // A participant that ran twice or not at all would break the comparison.
    EXPECT_EQ(*log,
              (Log{"prepare", "SessionState", "GdprState", "FacebookInitState", "FirebaseInitState",
                   "AppsflyerInitState", "LoginStep", "RemoteConfigsInitState", "AdsInitState",
                   "base", "UserDataBootstrap", "AndroidAdsIdentifierProvider",
                   "GeneralConfigHandler", "AdsEventProviderBootstrap", "completed"}));
    EXPECT_FALSE(platform->multiTouch);
    // The frame-rate cap is the command line's (--fps): the start-up leaves it alone.
    EXPECT_FALSE(platform->frameRate.has_value());
}

TEST_F(InitializationStateTest, TheEntryEndsBeforeAWaitingStepAndTheNextStepWaitsForIt) {
    auto first = AddStep("first", Step::Mode::Wait);
    AddStep("second");
    auto state = MakeState();

    Task<void> entry = state->OnEnter(CancellationToken{});
    EXPECT_TRUE(entry.IsCompletedSuccessfully());
    // Frames alone must not move the sequence on: after five of them "second" has still not been
    // called.
    clock->Frames(5);
    EXPECT_EQ(*log, (Log{"first"}));

    first->Release();
    // No frame runs between the release and this check, so the second step and the completion both
    // happened inside `Release`.
    EXPECT_EQ(*log, (Log{"first", "second", "completed"}));
}

TEST_F(InitializationStateTest, AStepThatNeverCompletesStopsEverythingAfterIt) {
    auto stuck = AddStep("stuck", Step::Mode::Wait);
    AddStep("later");
    bootstraps.push_back(std::make_shared<Bootstrap>("bootstrap", log));
    auto state = MakeState();

    (void)state->OnEnter(CancellationToken{});
    // Half a minute of test time passes with no further entry and no failure, so a silent step is
    // neither skipped nor timed out in that span.
    clock->Advance(30.0, 0.5);

    EXPECT_EQ(*log, (Log{"stuck"}));
    stuck->Release();  // (the waiting start-up holds the step: let it end)
}

TEST_F(InitializationStateTest, AFailingStepEndsTheStartUpReportsItAndRaisesTheFailure) {
    AddStep("fine");
    AddStep("broken", Step::Mode::Fail);
    AddStep("later");
    bootstraps.push_back(std::make_shared<Bootstrap>("bootstrap", log));
    auto state = MakeState();

    (void)state->OnEnter(CancellationToken{});

    // Neither "later" nor "bootstrap" was called, and the failure entry takes the place of
    // "completed".
    EXPECT_EQ(*log, (Log{"fine", "broken", "failed: broken failed"}));
    // The same failure also reaches the fixture's list of reported errors, exactly once, although
    // the test discards the entry task.
    EXPECT_EQ(reported, (std::vector<std::string>{"broken failed"}));
}

TEST_F(InitializationStateTest, BootstrapInitializersRunTogetherAndTheFirstFailureEndsThePhase) {
    auto slow = std::make_shared<Bootstrap>("slow", log, Bootstrap::Mode::Wait);
    bootstraps.push_back(slow);
    // This one has already failed when its call returns, yet "third" is expected in the log after
    // it: the phase starts the whole list before it acts on a failure.
    bootstraps.push_back(std::make_shared<Bootstrap>("broken", log, Bootstrap::Mode::Fail));
    bootstraps.push_back(std::make_shared<Bootstrap>("third", log));
    auto state = MakeState();

    (void)state->OnEnter(CancellationToken{});

    // All three were started before the phase failed; the slow one goes on alone.
    EXPECT_EQ(*log, (Log{"slow", "broken", "third", "failed: broken failed"}));
    slow->Release();
    // The late end of the slow initializer must not add a "completed" after the failure was
    // announced.
    EXPECT_EQ(log->back(), "failed: broken failed");
}

TEST_F(InitializationStateTest, TheStartUpOutlivesTheStateThatStartedIt) {
    auto first = AddStep("first", Step::Mode::Wait);
    auto state = MakeState();
    (void)state->OnEnter(CancellationToken{});
    // Disposing and destroying the state while the first step waits must neither cancel the
    // sequence nor leave it using the dead object. Code that runs after a wait therefore cannot
    // rely on the state being alive.
    state->Dispose();
    state.reset();

    first->Release();

    EXPECT_EQ(*log, (Log{"first", "completed"}));
}

// --- the installer ---

class CountingStepA final : public abstractions::IInitialSequenceStep {
public:
    // The container constructs this step, so the log has to come from a binding and not from the
    // test directly.
    explicit CountingStepA(std::shared_ptr<Log> log) : _log(std::move(log)) {}
    Task<void> Initialize(CancellationToken) override {
        _log->push_back("A");
        return Task<void>::CompletedTask();
    }

private:
    std::shared_ptr<Log> _log;
};

// A second type with the same behaviour, so that a cast can tell which step stands at which
// position.
class CountingStepB final : public abstractions::IInitialSequenceStep {
public:
    explicit CountingStepB(std::shared_ptr<Log> log) : _log(std::move(log)) {}
    Task<void> Initialize(CancellationToken) override {
        _log->push_back("B");
        return Task<void>::CompletedTask();
    }

private:
    std::shared_ptr<Log> _log;
};

TEST(BootstrapInstaller, MakesNewStepsInListOrderForEveryListAndHidesThemFromTheInterface) {
    engine::container::DiContainer container;
    // Both step constructors take a shared `Log`; this binding is where the container finds it.
    container.Bind<Log>().FromInstance(std::make_shared<Log>());
    // B is listed before A on purpose: the order checked below can then come from the list alone
    // and not from the order of declaration.
    BasicBootstrapInstaller<OrderedSteps<CountingStepB, CountingStepA>> installer;
    container.Install(installer);

    const auto first = container.Resolve<InitialSequence>();
    const auto second = container.Resolve<InitialSequence>();

    // Asserted, not just expected, because the next lines index into the list.
    ASSERT_EQ(first->size(), 2U);
    EXPECT_NE(dynamic_cast<CountingStepB*>((*first)[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<CountingStepA*>((*first)[1].get()), nullptr);
    // Resolving the sequence twice must build separate steps, so two start-ups never share the
    // progress of one step.
    EXPECT_NE((*first)[0], (*second)[0]);
    // The steps can be reached through the sequence but not through their interface, so other code
    // cannot pick up a loose step from the container.
    EXPECT_TRUE(container.ResolveAll<abstractions::IInitialSequenceStep>().empty());
}

}  // namespace
}  // namespace quendle::bootstrap
