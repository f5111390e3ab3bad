// The root controller over the shipped "MainCanvas" and "LoadingCanvas" layouts, with stand-ins
// for the root states, on the manual frame clock. One journal holds, in order, the stand-ins'
// calls, the logging hook's lines (marked when the loading cover is up at that moment) and the
// login event, so the order of hooks, states and events reads as the player's flow does.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bootstrap/InitializationState.h"
#include "common/asset_provider/CatalogAssetProvider.h"
#include "core_game/states/CoreGameState.h"
#include "core_game/states/WinGameState.h"
#include "core_game/user/UserDataProvider.h"
#include "data_deletion/UserDataDeletionState.h"
#include "engine/app/IApplicationPlatform.h"
#include "engine/async/CompletionSource.h"
#include "engine/container/IFactory.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/type_name/TypeName.h"
#include "engine/ui/CanvasGroup.h"
#include "loading_screen/LoadingScreen.h"
#include "loading_screen/LoadingStateMachineHook.h"
#include "main/RootGameController.h"
#include "main/root_state/ChangeRootStateNotifier.h"
#include "main/ui/MainCanvas.h"
#include "main/ui/WaveAnimation.h"
#include "menu/MainMenuState.h"
#include "modules/analytics/IAnalyticsService.h"
#include "modules/analytics/LoginAnalytics.h"
#include "modules/user_service/IUserService.h"
#include "preloader/Preloader.h"
#include "runtime_state_machine/abstractions/IPayloadedState.h"
#include "runtime_state_machine/abstractions/IPureState.h"
#include "runtime_state_machine/implementations/LoggerStateMachineHook.h"
#include "support/InterstitialTestDoubles.h"
#include "support/MemoryStorage.h"
#include "support/RecordingLogger.h"
#include "support/ScreenAssetsTest.h"
#include "support/StateMachineTestDoubles.h"
#include "utils/instance_container/InstanceContainer.h"

namespace quendle::main {
namespace {

using engine::async::CancellationToken;
using engine::async::CompletionSource;
using engine::async::Task;
using root_state::ChangeRootStateNotifier;
using root_state::CoreStatePayload;
using root_state::IChangeRootStateNotifier;
using root_state::WinStatePayload;
using runtime_state_machine::tests::NamedState;
using runtime_state_machine::tests::Script;
using runtime_state_machine::tests::TestStateFactory;
using tests::RecordingLogger;
using Trigger = root_state::RootStateMachineTrigger;

/// Stands in for the root state `TReal`: entered with or without either payload, every call
/// written to the journal as "<ShortName>#<instance>.<Operation>".
template <class TReal>
class StandIn final : public runtime_state_machine::abstractions::IPureState,
                      public runtime_state_machine::abstractions::IPayloadedState<CoreStatePayload>,
                      public runtime_state_machine::abstractions::IPayloadedState<WinStatePayload>,
                      public NamedState {
public:
    // Journal lines use the short name of TReal, as in "CoreGameState#2.OnEnter". The instance
    // number runs on across state types rather than restarting for each: after
    // InitializationState#1 the first game state is CoreGameState#2, and the expectations below
    // rely on that.
    explicit StandIn(Script& script)
        : NamedState(script, engine::type_name::ShortTypeName<TReal>()) {}

    // The task returned by Run is what the caller waits on, so a test can hold an entry open by
    // scripting that operation on the journal with Once.
    Task<void> OnEnter(CancellationToken token) override { return record.Run("OnEnter", token); }
    Task<void> OnEnter(CoreStatePayload payload, CancellationToken token) override {
        // The payload text is passed apart from the operation name. The journal then shows
        // "CoreGameState#2.OnEnter(level 3)", while Once is keyed by "CoreGameState#2.OnEnter"
        // without the suffix.
        return record.Run("OnEnter", token, fmt::format("(level {0})", payload.LevelNumber()));
    }
    Task<void> OnEnter(WinStatePayload payload, CancellationToken token) override {
        // "won" instead of "level" shows which payload type arrived, as both carry a level number.
        return record.Run("OnEnter", token, fmt::format("(won {0})", payload.LevelNumber()));
    }
    Task<void> OnExit(CancellationToken token) override { return record.Run("OnExit", token); }
    // Dispose is synchronous and has no task to script, so it is only recorded. In a transition
    // its line comes after the exit has finished and before the next state is created.
    void Dispose() override { record.Record("Dispose"); }
};

// Splits each event in two: the name goes into the shared journal, which fixes its place among the
// hook and state lines, and the parameters go into `sent`, where a test can compare them as a
// whole.
class JournalAnalytics final : public modules::analytics::IAnalyticsService {
public:
    explicit JournalAnalytics(Script& journal) : _journal(journal) {}

    void Init() override {}
    void SendEvent(std::string_view name, const modules::analytics::AnalyticsParameters* parameters,
                   modules::analytics::AnalyticsType) override {
        _journal.Record("event " + std::string(name));
        // A null pointer is stored as an empty set, so `sent` gains one entry per event and its
        // indexes follow the order of sending. The parameters are copied, because the pointer
        // belongs to the caller.
        sent.emplace_back(parameters ? *parameters : modules::analytics::AnalyticsParameters());
    }

    std::vector<modules::analytics::AnalyticsParameters> sent;

private:
    // Held by reference, so the journal must outlive this object. The fixture declares its journal
    // before the analytics for that reason.
    Script& _journal;
};

// Only the default account can be filled in. The token and the account list stay empty, since
// nothing here sets them.
class OneAccountAtMost final : public modules::user_service::IUserService {
public:
    const std::optional<std::string>& Token() const override { return _token; }
    const std::optional<std::vector<modules::user_service::UserInfo>>& Accounts() const override {
        return _accounts;
    }
    std::optional<modules::user_service::UserInfo> DefaultAccount() const override {
        return account;
    }

    // Left empty for a player without an account. A test that wants one sets it before the
    // start-up is completed, when the login event is sent.
    std::optional<modules::user_service::UserInfo> account;

private:
    // The interface hands out references to these optionals, so they have to be members even
    // though they stay empty.
    std::optional<std::string> _token;
    std::optional<std::vector<modules::user_service::UserInfo>> _accounts;
};

// Keeps the last value of each recorded call. An empty optional means the call was never made,
// which a plain int or enum could not tell apart from a real value.
class RecordingPlatform final : public engine::app::IApplicationPlatform {
public:
    void SetTargetFrameRate(int framesPerSecond) override { frameRate = framesPerSecond; }
    void SetMultiTouchEnabled(bool) override {}
    void SetBackgroundLoadingPriority(engine::app::BackgroundLoadingPriority value) override {
        priority = value;
    }
    std::optional<int> frameRate;
    std::optional<engine::app::BackgroundLoadingPriority> priority;
};

// Turns a callable into a container factory. The callable is stored by its own type, so a lambda
// that returns a unique_ptr needs no further wrapping, and it runs anew on each Create.
template <class TProduct, class Make>
class FactoryOf final : public engine::container::IFactory<TProduct> {
public:
    explicit FactoryOf(Make make) : _make(std::move(make)) {}
    std::unique_ptr<TProduct> Create() override { return _make(); }

private:
    Make _make;
};

// The caller names TProduct and the compiler deduces Make, because the type of a lambda cannot be
// written out. Whatever the lambda captures by reference or by `this` must outlive the factory.
template <class TProduct, class Make>
std::shared_ptr<engine::container::IFactory<TProduct>> MakeFactory(Make make) {
    return std::make_shared<FactoryOf<TProduct, Make>>(std::move(make));
}

const std::string kInitialization = "quendle::bootstrap::InitializationState";
const std::string kGame = "quendle::core_game::states::CoreGameState";
const std::string kMenu = "quendle::menu::MainMenuState";

/// The controller with stand-in states, the shipped canvas and cover, and a preloader of its
/// own in the scene. (The fixture's own main canvas is not the controller's: the controller
/// loads one into its own slot.)
class RootControllerTest : public quendle::testing::ScreenAssetsTest {
protected:
    // The base set-up comes first, since the preloader node below is created in the scene
    // inherited from it.
    void SetUp() override {
        ScreenAssetsTest::SetUp();
        auto& registry = engine::layout::ComponentRegistry::Global();
        // The components are registered under these names before Start, because the canvas and
        // cover layouts are loaded from then on and their component names must be known by that
        // time.
        registry.Register<ui::MainCanvas>("MainCanvas");
        registry.Register<ui::WaveAnimation>("WaveAnimation");
        registry.Register<loading_screen::LoadingScreen>("LoadingScreen");

        factory
            ->RegisterAs<bootstrap::InitializationState, StandIn<bootstrap::InitializationState>>();
        factory->RegisterAs<menu::MainMenuState, StandIn<menu::MainMenuState>>();
        factory->RegisterAs<core_game::states::CoreGameState,
                            StandIn<core_game::states::CoreGameState>>();
        factory->RegisterAs<core_game::states::WinGameState,
                            StandIn<core_game::states::WinGameState>>();
        factory->RegisterAs<data_deletion::UserDataDeletionState,
                            StandIn<data_deletion::UserDataDeletionState>>();

        engine::scene::Node& node = scene->CreateRoot("Preloader");
        auto& group = node.AddComponent<engine::ui::CanvasGroup>();
        auto& preloader = node.AddComponent<preloader::Preloader>();
        // The preloader is built in code and not from a layout, so its canvas group has to be
        // wired by hand.
        preloader.canvasGroup = &group;
        preloaderNode = &node;
        // The slot is filled before the controller exists, so the controller finds a preloader
        // from the start. The returned attachment is kept until TearDown.
        preloaderAttachment = preloaderSlot->Attach(preloader);

        core_game::user::UserData data;
        // The level test entries with a stored progress expect this number unchanged: 3 here
        // becomes "CoreGameState#2.OnEnter(level 3)", with no step from 0-based to 1-based on the
        // way.
        data.NumberOfNextLevel = 3;
        progress->Initialize(data);
    }

    void TearDown() override {
        // Start may not have got as far as creating the controller, so it can be null here.
        if (controller) {
            controller->Dispose();
            controller.reset();
        }
        machine.reset();
        // Cleared once the fixture has let go of the machine, so that a journal line written
        // during the frames below does not make CoverUp read a hook that is gone.
        loadingHook = nullptr;
        // Runs a few more frames while the scene and the preloader still exist, so that work left
        // over from the test can wind down before the base fixture takes them away.
        Advance(0.1);
        preloaderAttachment.reset();
        ScreenAssetsTest::TearDown();
    }

    /// Initializes the controller and lets its start-up run into the initialization state.
    void Start() {
        // Every line of the logging hook goes into the journal, marked when the loading cover
        // is up at that moment.
        auto journalLogger = std::make_shared<RecordingLogger>();
        // The cover is looked at when the line is written, not when the test reads it. Within one
        // transition "Starting exit" can therefore be unmarked and "Exit from the state finished"
        // marked.
        journalLogger->SetOnLine([this](const RecordingLogger::Line& line) {
            journal.Record(line.message + (CoverUp() ? " [cover up]" : ""));
        });
        auto hookProvider = NewAssetProvider();
        // The machine gets a logger of its own that nobody reads, which keeps its lines out of the
        // journal. Only the logging hook's factory below receives the journal's logger.
        machine = std::make_shared<RootGameController::RootStateMachine>(
            factory, std::make_shared<RecordingLogger>());
        controller = std::make_shared<RootGameController>(
            machine, preloaderSlot, notifier, canvasSlot,
            std::make_shared<utils::instance_container::InstanceContainer<engine::scene::Camera>>(),
            NewAssetProvider(),
            MakeFactory<loading_screen::LoadingStateMachineHook>([this, hookProvider] {
                // The event system pointer is built on an empty shared_ptr, so it owns nothing and
                // the fixture stays the owner. The scene is passed to the controller in the same
                // way.
                auto hook = std::make_unique<loading_screen::LoadingStateMachineHook>(
                    hookProvider, canvasSlot,
                    std::shared_ptr<engine::ui::EventSystem>(std::shared_ptr<void>(),
                                                             events.get()));
                // The address is noted before ownership passes to the caller, which gives CoverUp
                // access to a hook that the controller otherwise keeps to itself.
                loadingHook = hook.get();
                return hook;
            }),
            MakeFactory<runtime_state_machine::implementations::LoggerStateMachineHook>(
                [journalLogger] {
                    return std::make_unique<
                        runtime_state_machine::implementations::LoggerStateMachineHook>(
                        journalLogger);
                }),
            progress, std::make_shared<quendle::testing::RecordingAdsFacade>(), userService,
            std::make_shared<modules::analytics::LoginAnalytics>(analytics), platform,
            std::shared_ptr<engine::scene::Scene>(std::shared_ptr<void>(), scene.get()),
            controllerLogger);
        controller->Initialize();
        // The start-up needs several frames, so this steps until the entry is logged. A failed
        // ASSERT leaves only this helper, which is why the tests call Start inside
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(FramesUntil([this] {
            return std::find(journal.calls.begin(), journal.calls.end(),
                             "Entered state: " + kInitialization) != journal.calls.end();
        })) << ::testing::PrintToString(journal.calls);
    }

    // The cover counts as up while its screen has interaction on, whatever the fade has reached.
    // It is thus already true right after a routed request, before any frame has run. The null
    // checks cover the time before the hook is created and before its screen is loaded.
    bool CoverUp() const {
        return loadingHook != nullptr && loadingHook->Screen() != nullptr &&
               loadingHook->Screen()->IsInteractionOn();
    }

    bool PreloaderHeld() const { return preloaderSlot->Instance() != nullptr; }

    /// The journal from entry `from` on.
    std::vector<std::string> JournalFrom(std::size_t from) const {
        // `from` must not exceed the journal's size; when it equals the size the result is empty.
        // The result is a copy, so it does not grow with later calls.
        return {journal.calls.begin() + static_cast<std::ptrdiff_t>(from), journal.calls.end()};
    }

    // Declared first because the factory and the analytics below are initialized with a reference
    // to it, and members are destroyed in reverse order.
    Script journal;
    std::shared_ptr<TestStateFactory> factory = std::make_shared<TestStateFactory>(journal);
    // The tests play the part of the states: they send requests here, and the controller built in
    // Start answers them.
    std::shared_ptr<ChangeRootStateNotifier> notifier = std::make_shared<ChangeRootStateNotifier>();
    std::shared_ptr<utils::instance_container::InstanceContainer<preloader::Preloader>>
        preloaderSlot =
            std::make_shared<utils::instance_container::InstanceContainer<preloader::Preloader>>();
    std::shared_ptr<utils::instance_container::InstanceContainer<ui::MainCanvas>> canvasSlot =
        std::make_shared<utils::instance_container::InstanceContainer<ui::MainCanvas>>();
    std::shared_ptr<core_game::user::UserDataProvider> progress =
        std::make_shared<core_game::user::UserDataProvider>(
            std::make_shared<tests::MemoryStorage>());
    std::shared_ptr<OneAccountAtMost> userService = std::make_shared<OneAccountAtMost>();
    std::shared_ptr<JournalAnalytics> analytics = std::make_shared<JournalAnalytics>(journal);
    std::shared_ptr<RecordingPlatform> platform = std::make_shared<RecordingPlatform>();
    std::shared_ptr<RecordingLogger> controllerLogger = std::make_shared<RecordingLogger>();
    /// The controller's machine, for a test that sets its state directly.
    std::shared_ptr<RootGameController::RootStateMachine> machine;
    std::shared_ptr<RootGameController> controller;
    // Not owned. It is null until the controller has the hook made, and it is valid only as long
    // as that hook lives.
    loading_screen::LoadingStateMachineHook* loadingHook = nullptr;
    engine::scene::Node* preloaderNode = nullptr;
    std::unique_ptr<utils::instance_container::Disposable> preloaderAttachment;
};

TEST_F(RootControllerTest,
       InitializeSetsTheLoadingPriorityKeepsTheFrameRateAndStartsWithoutTheCover) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // Comparing an empty optional with a value gives false, so this also fails if the priority was
    // never set.
    EXPECT_EQ(platform->priority, engine::app::BackgroundLoadingPriority::Normal);
    EXPECT_FALSE(platform->frameRate.has_value()) << "the cap is the command line's (--fps)";
    EXPECT_NE(canvasSlot->Instance(), nullptr);
    // Only the logging hook takes part in the entry of the initialization state.
    EXPECT_EQ(journal.calls,
              (std::vector<std::string>{
                  "create InitializationState", "Starting enter to the state: " + kInitialization,
                  "InitializationState#1.OnEnter", "Entered state: " + kInitialization}));
    EXPECT_TRUE(PreloaderHeld());
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(reported.empty()) << reported.front();
}

// One row of the login test. Without an account the event is still sent, with user id 0.
struct LoginCase {
    const char* name;
    std::optional<int> accountUserId;
    int sentUserId;
};

class LoginEventTest : public RootControllerTest,
                       public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginEventTest, TheCompletedStartUpSendsTheLoginEventAndThenEntersTheStoredNextLevel) {
    if (GetParam().accountUserId) {
        modules::user_service::UserInfo account;
        account.userId = *GetParam().accountUserId;
        userService->account = account;
    }
    ASSERT_NO_FATAL_FAILURE(Start());
    // Taken before the request, because the event and the first exit line are written during the
    // call itself.
    const std::size_t from = journal.calls.size();

    notifier->RequestInitializationCompleted();
    // Checked without running a frame: the event is sent within the request. It has to be an
    // ASSERT, as the next check reads the first entry.
    ASSERT_EQ(analytics->sent.size(), 1U);
    // The whole set is compared, so a missing or an additional parameter fails the test too.
    EXPECT_EQ(analytics->sent[0],
              (modules::analytics::AnalyticsParameters{
                  {"split_id", 0}, {"user_id", GetParam().sentUserId}, {"locale_name", "en"}}));
    // One second of frames leaves room for the cover's fade-in, the exit, the new state's entry
    // and the cover's fade-out.
    Advance(1.0);
    const std::vector<std::string> journalFrom = JournalFrom(from);
    ASSERT_GE(journalFrom.size(), 2U);
    EXPECT_EQ(journalFrom[0], "event app_login");
    EXPECT_EQ(journalFrom[1], "Starting exit from the state: " + kInitialization);
    EXPECT_EQ(journal.calls.back(), "Entered state: " + kGame + " [cover up]");
    // This request carries no payload, so the level can only come from the progress stored in
    // SetUp.
    EXPECT_NE(std::find(journalFrom.begin(), journalFrom.end(), "CoreGameState#2.OnEnter(level 3)"),
              journalFrom.end());
    EXPECT_TRUE(reported.empty()) << reported.front();
}

// The case name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Accounts, LoginEventTest,
                         ::testing::Values(LoginCase{"NoAccount", std::nullopt, 0},
                                           LoginCase{"DefaultAccount", 1234, 1234}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RootControllerTest, EveryRoutedTransitionRunsTheLoggingHookFirstAndTheCoverOnce) {
    ASSERT_NO_FATAL_FAILURE(Start());
    std::size_t from = journal.calls.size();
    notifier->RequestCoreGame(CoreStatePayload(3));
    EXPECT_EQ(JournalFrom(from),
              std::vector<std::string>{"Starting exit from the state: " + kInitialization})
        << "the logging hook runs, then the cover's fade-in holds the exit";
    EXPECT_TRUE(CoverUp());
    Advance(1.0);
    // The full list also fixes the handover: the old state has exited and been disposed of before
    // the next one is created, so the two do not exist side by side.
    EXPECT_EQ(JournalFrom(from),
              (std::vector<std::string>{
                  "Starting exit from the state: " + kInitialization,
                  "InitializationState#1.OnExit",
                  "Exit from the state finished: " + kInitialization + " [cover up]",
                  "InitializationState#1.Dispose",
                  "create CoreGameState",
                  "Starting enter to the state: " + kGame + " [cover up]",
                  "CoreGameState#2.OnEnter(level 3)",
                  "Entered state: " + kGame + " [cover up]",
              }));
    EXPECT_FALSE(CoverUp()) << "the cover fades out after the entry";

    // Again and again through both attaching requests: the hook stays attached once, after the
    // logging hook.
    for (int round = 0; round < 2; ++round) {
        from = journal.calls.size();
        notifier->RequestMainMenu();
        // The exact match on one unmarked line checks the order and the count together. With the
        // cover's hook first, the line would be marked or still held back by the fade, and a
        // logging hook attached twice would write it twice.
        EXPECT_EQ(JournalFrom(from),
                  std::vector<std::string>{"Starting exit from the state: " + kGame});
        Advance(1.0);
        from = journal.calls.size();
        notifier->RequestCoreGame(CoreStatePayload(4));
        EXPECT_EQ(JournalFrom(from),
                  std::vector<std::string>{"Starting exit from the state: " + kMenu});
        // Each transition has to finish before the next request, or the slice taken from `from`
        // would mix the lines of two transitions.
        Advance(1.0);
        EXPECT_EQ(journal.calls.back(), "Entered state: " + kGame + " [cover up]");
        EXPECT_FALSE(CoverUp());
    }
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(RootControllerTest, ThePreloaderGoesOnlyOnceTheFirstRoutedEntryHasCompleted) {
    ASSERT_NO_FATAL_FAILURE(Start());
    CompletionSource<void> entry;
    // Holds the first game state's entry open until the test completes the source. It must be
    // scripted before the request, and the number is 2 because the initialization state was
    // instance 1. The lambda refers to a local, which lives to the end of the test.
    journal.Once("CoreGameState#2.OnEnter", [&entry] { return entry.GetTask(); });
    notifier->RequestCoreGame(CoreStatePayload(3));
    Advance(1.0);
    // The journal ends with the call itself and has no "Entered state" line, which shows that the
    // entry is really pending after a full second.
    ASSERT_EQ(journal.calls.back(), "CoreGameState#2.OnEnter(level 3)");
    EXPECT_TRUE(PreloaderHeld()) << "the entry is still running";
    EXPECT_TRUE(preloaderNode->ActiveSelf());

    entry.TrySetResult();
    // One frame is enough for the controller to go on after the entry and empty the slot. The node
    // stays active longer, until its fade has run in the frames below.
    Frame();
    EXPECT_FALSE(PreloaderHeld());
    Advance(0.6);
    EXPECT_FALSE(preloaderNode->ActiveSelf()) << "faded out and put away";
    EXPECT_TRUE(reported.empty()) << reported.front();
}

// The request is a plain function pointer, which works because the lambdas in the table capture
// nothing. `entered` is the full name, as the logging hook writes it.
struct UnroutedCase {
    const char* name;
    void (*request)(IChangeRootStateNotifier&);
    const char* entered;
};

class UnroutedRequestTest : public RootControllerTest,
                            public ::testing::WithParamInterface<UnroutedCase> {};

// The win and deletion requests only fire: as the first requests after the start-up (here into
// a game state the test entered on the machine itself) they neither bring in the cover nor take
// the preloader away; the next routed request does both.
TEST_P(UnroutedRequestTest, AFirstWinOrDeletionRequestKeepsThePreloaderAndShowsNoCover) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // Going past the notifier keeps the controller's routing out of it, so no cover is brought in
    // and the preloader stays.
    auto direct = machine->Fire<CoreStatePayload>(Trigger::Game, CoreStatePayload(3),
                                                  CancellationToken::None());
    ASSERT_TRUE(direct.IsCompletedSuccessfully());
    std::size_t from = journal.calls.size();

    GetParam().request(*notifier);
    Advance(1.0);
    const std::vector<std::string> transition = JournalFrom(from);
    EXPECT_EQ(transition.back(), std::string("Entered state: ") + GetParam().entered);
    // Every line is checked, not just the last, since a cover that came up and went again within
    // the second would show only in the middle.
    for (const std::string& line : transition) {
        EXPECT_EQ(line.find("[cover up]"), std::string::npos) << line;
    }
    EXPECT_TRUE(PreloaderHeld());
    EXPECT_TRUE(preloaderNode->ActiveSelf());

    from = journal.calls.size();
    notifier->RequestCoreGame(CoreStatePayload(3));
    // True without a frame in between: the routed request puts the cover up during the call, which
    // is the contrast to the request before it.
    EXPECT_TRUE(CoverUp());
    Advance(1.0);
    EXPECT_EQ(journal.calls.back(), "Entered state: " + kGame + " [cover up]");
    EXPECT_FALSE(PreloaderHeld());
    EXPECT_TRUE(reported.empty()) << reported.front();
}

INSTANTIATE_TEST_SUITE_P(Requests, UnroutedRequestTest,
                         ::testing::Values(UnroutedCase{"WinGame",
                                                        [](IChangeRootStateNotifier& notifier) {
                                                            notifier.RequestWinGame(WinStatePayload(
                                                                3, 12, "2,7,6,9,!5,1,4,3,8"));
                                                        },
                                                        "quendle::core_game::states::WinGameState"},
                                           UnroutedCase{
                                               "UserDeletion",
                                               [](IChangeRootStateNotifier& notifier) {
                                                   notifier.RequestUserDeletion();
                                               },
                                               "quendle::data_deletion::UserDataDeletionState"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quendle::main
