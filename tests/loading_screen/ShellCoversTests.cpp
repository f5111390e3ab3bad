/*
 * Checks how a full-screen cover fades in and out, how a state machine hook drives that cover
 * around a state change, and how the preloader leaves the screen or reports a failure. Time is
 * simulated: a test starts an operation, keeps the returned task, steps frames through the
 * fixture, then looks at the task, the alpha and the interaction flags. The cover tests assemble
 * their components by hand, while the hook tests load the same arrangement from a layout in a
 * temporary folder. The hook must be initialized, over a few frames, before its exit and enter
 * calls can succeed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/asset_provider/CatalogAssetProvider.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/async/CancellationSource.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/KeyEvent.h"
#include "loading_screen/LoadingScreen.h"
#include "loading_screen/LoadingStateMachineHook.h"
#include "main/ui/MainCanvas.h"
#include "preloader/Preloader.h"
#include "support/AsyncTestFixture.h"
#include "support/TempFolder.h"
#include "utils/instance_container/InstanceContainer.h"

namespace quendle::loading_screen {
namespace {

using engine::async::CancellationToken;
using engine::async::Task;
using engine::scene::Node;

/// A scene with the manual clock and a tween manager, stepped as the app loop does.
class CoverTest : public engine::async::testing::AsyncTest {
protected:
    void SetUp() override {
        AsyncTest::SetUp();
        // Covers are never handed `tweens` directly. The scope makes it the current manager, which
        // is how Frame can step the fades they start.
        _tweensScope = std::make_unique<engine::tween::TweenManager::CurrentScope>(tweens);
    }
    // The scene goes first, while the tween manager is still current, so whatever a component does
    // to its tweens on destruction still finds the manager. Leftover tweens are killed before the
    // scope and the base fixture's clock go.
    void TearDown() override {
        scene.reset();
        tweens.KillAll();
        _tweensScope.reset();
        AsyncTest::TearDown();
    }

    // Advances the clock, the tweens and the scene by the same step, and removes destroyed nodes
    // last. A node marked for destruction therefore stays until the end of the frame, so tests
    // that destroy or dispose something call Frame before they look at the result.
    void Frame(double dt = 1.0 / 60.0) {
        clock->Frame(dt);
        tweens.Update(dt);
        engine::scene::FrameTime time;
        time.deltaTime = dt;
        time.unscaledDeltaTime = dt;
        scene->Update(time);
        scene->FlushDestroyed();
    }
    void Advance(double seconds) {
        // Steps whole frames and rounds up: 0.32 s takes 20 frames, because 19/60 is about 0.317
        // and still below it. The 1e-9 absorbs the error of the repeated addition, so that 0.1 s
        // stays at 6 frames when the sum lands a hair under it.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) {
            Frame();
        }
    }

    /// A loading cover built as the "LoadingCanvas" layout builds it.
    LoadingScreen& MakeCover(Node& parent) {
        // Built detached, so the fields are set before the view is created.
        auto detached = std::make_unique<Node>("LoadingCanvas");
        Node& node = *detached;
        auto& canvas = node.AddComponent<engine::ui::Canvas>();
        auto& raycaster = node.AddComponent<engine::ui::GraphicRaycaster>();
        auto& group = node.AddComponent<engine::ui::CanvasGroup>();
        auto& cover = node.AddComponent<LoadingScreen>();
        cover.canvas = &canvas;
        cover.raycaster = &raycaster;
        cover.group = &group;
        // Ownership moves to the parent but the node stays at its heap address, so the returned
        // reference is good until the node is destroyed.
        parent.AddChild(std::move(detached));
        return cover;
    }

    engine::tween::TweenManager tweens;
    // Created by an initializer and not in SetUp, because HookTest builds its event system from
    // `*scene` in an initializer of its own, which runs before any SetUp.
    std::unique_ptr<engine::scene::Scene> scene = std::make_unique<engine::scene::Scene>();

private:
    std::unique_ptr<engine::tween::TweenManager::CurrentScope> _tweensScope;
};

// Follows one whole show and hide. The two steps of 15 and 6 frames bracket the fade: it must
// still run at 0.25 s and be over by 0.35 s, in both directions.
TEST_F(CoverTest, ACoverCreatedHiddenCatchesTouchesFromTheStartOfShowUntilItsHideHasEnded) {
    LoadingScreen& cover = MakeCover(scene->CreateRoot("Root"));
    EXPECT_FALSE(cover.IsInteractionOn());
    EXPECT_FALSE(cover.canvas->Enabled());
    EXPECT_FALSE(cover.raycaster->Enabled());
    EXPECT_FLOAT_EQ(cover.group->Alpha(), 0.0F);

    Task<void> show = cover.Show(CancellationToken{});
    // No frame has passed since the call, so Show itself must switch interaction on before it
    // waits for the fade.
    EXPECT_TRUE(cover.IsInteractionOn());
    EXPECT_TRUE(cover.canvas->Enabled() && cover.raycaster->Enabled());
    Advance(0.25);
    EXPECT_FALSE(show.IsCompleted());
    Advance(0.1);
    ASSERT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(cover.group->Alpha(), 1.0F);

    Task<void> hide = cover.Hide(CancellationToken{});
    Advance(0.25);
    EXPECT_TRUE(cover.IsInteractionOn()) << "touches are caught until the fade-out has ended";
    Advance(0.1);
    ASSERT_TRUE(hide.IsCompletedSuccessfully());
    EXPECT_FALSE(cover.IsInteractionOn());
    EXPECT_FALSE(cover.canvas->Enabled());
    EXPECT_FLOAT_EQ(cover.group->Alpha(), 0.0F);
}

TEST_F(CoverTest, ACoverShownByDefaultStartsUpAndCancellingJumpsToTheEnd) {
    Node& root = scene->CreateRoot("Root");
    auto holder = std::make_unique<Node>("Holder");
    // Keeps access to the node for building; `holder` itself is moved into the scene further down.
    auto* built = holder.get();
    // Fields are set before the view is created, as a layout sets them.
    Node& coverNode = built->CreateChild("Cover");
    auto& canvas = coverNode.AddComponent<engine::ui::Canvas>();
    auto& raycaster = coverNode.AddComponent<engine::ui::GraphicRaycaster>();
    auto& group = coverNode.AddComponent<engine::ui::CanvasGroup>();
    auto& cover = coverNode.AddComponent<LoadingScreen>();
    cover.canvas = &canvas;
    cover.raycaster = &raycaster;
    cover.group = &group;
    // Has to be set before AddChild below, since that is when the cover takes its starting state:
    // interaction on and alpha 1, without any Show.
    cover.isHiddenByDefault = false;
    root.AddChild(std::move(holder));
    EXPECT_TRUE(cover.IsInteractionOn());
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0F);

    engine::async::CancellationSource cancel;
    Task<void> hide = cover.Hide(cancel.Token());
    Frame();
    // No frame follows the cancel, so the jump to alpha 0 and the end of interaction happen inside
    // Cancel. A cancelled Hide counts as a success, unlike a cancelled Show, whose task ends as
    // cancelled.
    cancel.Cancel();
    ASSERT_TRUE(hide.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0F);
    EXPECT_FALSE(cover.IsInteractionOn());
}

// Starts a Show 6 frames into a fade-out. If the overtaken Hide still ran its closing step, it
// would switch interaction off under the new Show, which the checks right after the call and after
// the second fade would catch.
TEST_F(CoverTest, AShowDuringAFadeOutTakesOverAndTheCoverStaysUp) {
    LoadingScreen& cover = MakeCover(scene->CreateRoot("Root"));
    Task<void> first = cover.Show(CancellationToken{});
    Advance(0.4);
    Task<void> hide = cover.Hide(CancellationToken{});
    Advance(0.1);

    Task<void> again = cover.Show(CancellationToken{});
    // The fade-out was stopped where it was and leaves interaction alone.
    ASSERT_TRUE(hide.IsCompleted());
    // Only the end of the Hide is required above, not how it ended; what matters is that ending it
    // did not switch interaction off.
    EXPECT_TRUE(cover.IsInteractionOn());
    Advance(0.4);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_TRUE(cover.IsInteractionOn());
    EXPECT_FLOAT_EQ(cover.group->Alpha(), 1.0F);
}

// Callers of Show may go on once their task completes, so an overtaken Show must not complete
// early while the cover is still rising. It waits for the later Show instead, and both tasks end
// together with the cover at full alpha.
TEST_F(CoverTest, AShowOvertakenByAnotherShowCompletesOnlyOnceTheCoverIsFullyUp) {
    LoadingScreen& cover = MakeCover(scene->CreateRoot("Root"));
    Task<void> first = cover.Show(CancellationToken{});
    Advance(0.1);
    Task<void> second = cover.Show(CancellationToken{});
    Frame();
    EXPECT_FALSE(first.IsCompleted()) << "the cover is only partly up";
    EXPECT_LT(cover.group->Alpha(), 1.0F);
    // Together with the single frame above this makes 21 frames, or 0.35 s, since the second Show,
    // enough for its fade to end even if it was timed from that call.
    Advance(0.32);
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(cover.group->Alpha(), 1.0F);

    // Overtaken by a Hide, a Show completes at once: the cover is on its way down.
    Task<void> hide = cover.Hide(CancellationToken{});
    // Lets the fade-out finish, so that the third Show starts from a cover that is down.
    Advance(0.35);
    Task<void> third = cover.Show(CancellationToken{});
    Frame();
    Task<void> down = cover.Hide(CancellationToken{});
    Frame();
    // Success here does not mean that the cover is up: the third Show had one frame before the
    // Hide overtook it. Code that needs a covered screen must not start a Hide in between.
    EXPECT_TRUE(third.IsCompletedSuccessfully());
    Advance(0.35);
    EXPECT_TRUE(down.IsCompletedSuccessfully());
    EXPECT_FALSE(cover.IsInteractionOn());
}

// Covers three ways for a Show to end without success, each on a cover under its own root so that
// the cases don't disturb one another. The awaiting code sees a cancelled task and so does not
// carry on as if the screen were covered.
TEST_F(CoverTest, AnAbortedOrDestroyedCoverOrACancelledTokenFailsTheShowThatWaitsForIt) {
    LoadingScreen& cover = MakeCover(scene->CreateRoot("Root"));
    Task<void> show = cover.Show(CancellationToken{});
    Frame();
    // The task is checked without a frame in between, so Abort must end the waiting Show on the
    // spot.
    cover.Abort();
    ASSERT_TRUE(show.IsCanceled());

    LoadingScreen& cancelledCover = MakeCover(scene->CreateRoot("Cancelled"));
    engine::async::CancellationSource cancel;
    Task<void> cancelledShow = cancelledCover.Show(cancel.Token());
    Frame();
    cancel.Cancel();
    ASSERT_TRUE(cancelledShow.IsCanceled()) << "nothing goes on behind it";
    EXPECT_FLOAT_EQ(cancelledCover.group->Alpha(), 1.0F) << "the fade jumped to its end";

    LoadingScreen& other = MakeCover(scene->CreateRoot("Other"));
    Task<void> otherShow = other.Show(CancellationToken{});
    Frame();
    scene->Destroy(other.GetNode());
    // Destroy only marks the node; the flush at the end of this frame removes it, and that is what
    // cancels the Show.
    Frame();
    EXPECT_TRUE(otherShow.IsCanceled());
}

// --- the hook ---

class HookTest : public CoverTest {
protected:
    void SetUp() override {
        CoverTest::SetUp();
        // The layout below names its component types as text, so this one must be registered
        // before the hook loads the layout in Initialize.
        engine::layout::ComponentRegistry::Global().Register<LoadingScreen>("LoadingScreen");
        // Describes the same node that MakeCover builds by hand. The refs fill the three pointer
        // fields from components on the node itself, and both times are set to 0.3 s, on which the
        // steps in the hook tests depend.
        folder.Write("layouts/LoadingCanvas.json", R"({
            "name": "LoadingCanvas",
            "components": [
              {"type": "Canvas"}, {"type": "GraphicRaycaster"}, {"type": "CanvasGroup"},
              {"type": "LoadingScreen", "showTime": 0.3, "hideTime": 0.3,
               "refs": {"canvas": "#Canvas", "raycaster": "#GraphicRaycaster",
                        "group": "#CanvasGroup"}}]})");
        catalog = std::make_shared<engine::assets::AssetCatalog>(folder.Path());
        Node& canvasNode = scene->CreateRoot("MainCanvas");
        auto& mainCanvas = canvasNode.AddComponent<main::ui::MainCanvas>();
        mainCanvas.loadingContainer = &canvasNode.CreateChild("Loading");
        // The hook gets the slot and not the canvas, so the canvas is available to it only while
        // this attachment lives. A test takes the canvas away by disposing it.
        attachment = slot->Attach(mainCanvas);
        hook = std::make_shared<LoadingStateMachineHook>(
            std::make_shared<common::asset_provider::CatalogAssetProvider>(catalog), slot,
            eventSystem);
    }

    static runtime_state_machine::data::HookExitPayload Exit() {
        return {runtime_state_machine::data::StateType::Of<DummyState>(), std::nullopt};
    }
    static runtime_state_machine::data::HookEnterPayload Enter() {
        return {runtime_state_machine::data::StateType::Of<DummyState>()};
    }

    // Serves only as a type for the payloads and is never instantiated here. Exit and Enter can
    // use it above its declaration because member function bodies are compiled as if after the
    // whole class.
    struct DummyState : runtime_state_machine::abstractions::IState {
        Task<void> OnExit(CancellationToken) override { return Task<void>::CompletedTask(); }
        void Dispose() override {}
    };

    tests::TempFolder folder;
    std::shared_ptr<engine::assets::AssetCatalog> catalog;
    std::shared_ptr<utils::instance_container::InstanceContainer<main::ui::MainCanvas>> slot =
        std::make_shared<utils::instance_container::InstanceContainer<main::ui::MainCanvas>>();
    std::unique_ptr<utils::instance_container::Disposable> attachment;
    std::shared_ptr<engine::ui::EventSystem> eventSystem =
        std::make_shared<engine::ui::EventSystem>(*scene);
    std::shared_ptr<LoadingStateMachineHook> hook;
};

// Walks the four hook calls in the order of a state change. The exit has to wait for the full
// fade-in, while the entry only starts the fade-out and returns, so the new state is not held up
// by it.
TEST_F(HookTest, TheCoverIsFullyUpBeforeTheExitAndFadesOutAfterTheEntryWithoutBeingAwaited) {
    Task<void> initialized = hook->Initialize(CancellationToken{});
    // Initialization needs frames to finish; its task is checked only after two of them.
    Frame();
    Frame();
    ASSERT_TRUE(initialized.IsCompletedSuccessfully());
    LoadingScreen* cover = hook->Screen();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->GetNode().Parent()->Name(), "Loading");
    EXPECT_FALSE(cover->IsInteractionOn());

    Task<void> beforeExit = hook->OnBeforeExit(Exit(), CancellationToken{});
    // Rounded up to whole frames this is 18, and the 0.03 s below adds 2 more, so the fade-in must
    // end within those last two frames.
    Advance(0.29);
    EXPECT_FALSE(beforeExit.IsCompleted());
    Advance(0.03);
    ASSERT_TRUE(beforeExit.IsCompletedSuccessfully());

    EXPECT_TRUE(hook->OnAfterExit(Exit(), CancellationToken{}).IsCompletedSuccessfully());
    EXPECT_TRUE(hook->OnBeforeEnter(Enter(), CancellationToken{}).IsCompletedSuccessfully());
    EXPECT_TRUE(hook->OnAfterEnter(Enter(), CancellationToken{}).IsCompletedSuccessfully());
    // The hook call has completed, yet the cover still catches touches: the fade-out runs on by
    // itself and ends within the 20 frames below.
    EXPECT_TRUE(cover->IsInteractionOn());
    Advance(0.32);
    EXPECT_FALSE(cover->IsInteractionOn());

    hook->Dispose();
    Frame();
    EXPECT_EQ(hook->Screen(), nullptr);
}

// Sends a key and a typed character at each stage of the cover's life and records what reaches the
// subscribers. Blocking must last exactly as long as the cover is up, from the call that starts
// the fade-in to the end of the fade-out.
TEST_F(HookTest, KeysAndTextReachNobodyWhileTheCoverIsUpIncludingItsFadeOut) {
    std::vector<std::string> received;
    // The returned scope objects hold the subscriptions, so they must stay alive for the whole
    // test. `received` is captured by reference and is declared earlier so that it outlives them.
    auto keys = eventSystem->OnKeyDown.SubscribeScoped(
        [&](const engine::ui::KeyEvent&) { received.emplace_back("key"); });
    auto text = eventSystem->OnTextInput.SubscribeScoped(
        [&](const std::string& typed) { received.push_back(typed); });
    const auto press = [&] {
        eventSystem->KeyDown(engine::ui::KeyEvent{SDLK_5, SDL_SCANCODE_5, 0, false});
        eventSystem->TextInput("5");
    };
    Task<void> initialized = hook->Initialize(CancellationToken{});
    Frame();
    Frame();
    ASSERT_TRUE(initialized.IsCompletedSuccessfully());
    press();
    EXPECT_EQ(received, (std::vector<std::string>{"key", "5"})) << "no cover: keys go through";

    received.clear();
    Task<void> beforeExit = hook->OnBeforeExit(Exit(), CancellationToken{});
    // Pressed before any frame has run, so the keyboard must be blocked from within OnBeforeExit.
    press();  // fading in
    Advance(0.32);
    ASSERT_TRUE(beforeExit.IsCompletedSuccessfully());
    press();  // up
    ASSERT_TRUE(hook->OnAfterEnter(Enter(), CancellationToken{}).IsCompletedSuccessfully());
    Advance(0.2);
    press();  // fading out
    EXPECT_TRUE(received.empty());

    // Adds 8 frames to the 12 above, 20 in all, which carries the 0.3 s fade-out past its end.
    Advance(0.12);
    ASSERT_FALSE(hook->Screen()->IsInteractionOn());
    press();
    EXPECT_EQ(received, (std::vector<std::string>{"key", "5"})) << "the cover is gone";

    // A cover that goes while it is up frees the keyboard with it.
    received.clear();
    Task<void> again = hook->OnBeforeExit(Exit(), CancellationToken{});
    Advance(0.1);
    // Disposed 6 frames into the fade-in, while keys are still blocked. The block must go with the
    // cover, or the keyboard would stay dead for the rest of the session.
    hook->Dispose();
    Frame();
    press();
    EXPECT_EQ(received, (std::vector<std::string>{"key", "5"}));
}

// Misuse is reported through the returned task and not by a throw from the call, so a caller that
// awaits the hook meets the error in one place.
TEST_F(HookTest, UsedBeforeItsInitializationItFailsThroughTheTask) {
    Task<void> exit = hook->OnBeforeExit(Exit(), CancellationToken{});
    ASSERT_TRUE(exit.IsFaulted());
    EXPECT_NE(engine::async::testing::MessageOf(exit.Exception()).find("before Initialize"),
              std::string::npos);
    EXPECT_TRUE(hook->OnAfterEnter(Enter(), CancellationToken{}).IsFaulted());
}

TEST_F(HookTest, WithoutTheMainCanvasOrTheAssetTheInitializationFails) {
    // Empties the slot, so the hook finds no main canvas to put the cover in.
    attachment->Dispose();
    Task<void> noCanvas = hook->Initialize(CancellationToken{});
    Frame();
    Frame();
    ASSERT_TRUE(noCanvas.IsFaulted());

    folder.Remove("layouts/LoadingCanvas.json");
    // Uses a new catalog on the folder after the layout was removed. The slot is still empty too,
    // so the fault alone would not tell the causes apart; the message has to name the layout.
    auto other = std::make_shared<LoadingStateMachineHook>(
        std::make_shared<common::asset_provider::CatalogAssetProvider>(
            std::make_shared<engine::assets::AssetCatalog>(folder.Path())),
        slot, eventSystem);
    Task<void> noAsset = other->Initialize(CancellationToken{});
    Frame();
    Frame();
    ASSERT_TRUE(noAsset.IsFaulted());
    EXPECT_NE(engine::async::testing::MessageOf(noAsset.Exception()).find("LoadingCanvas"),
              std::string::npos);
}

// --- the preloader ---

TEST_F(CoverTest, ThePreloaderFadesOutLinearlyAndIsDeactivatedAtTheEnd) {
    Node& node = scene->CreateRoot("Preloader");
    auto& group = node.AddComponent<engine::ui::CanvasGroup>();
    auto& preloader = node.AddComponent<preloader::Preloader>();
    preloader.canvasGroup = &group;

    preloader.HideLoader();
    // Touches pass through as soon as the fade starts, the opposite of the loading cover, which
    // holds them until its fade-out has ended.
    EXPECT_FALSE(group.BlocksRaycasts());
    Advance(0.25);
    // After 15 frames, half of a 0.5 s fade is done. One frame changes alpha by about 0.033, so
    // the tolerance of 0.04 allows for being a single frame off.
    EXPECT_NEAR(group.Alpha(), 0.5F, 0.04F);
    EXPECT_TRUE(node.ActiveSelf());
    Advance(0.27);
    EXPECT_FALSE(node.ActiveSelf());
}

TEST_F(CoverTest, ThePreloaderShowsAFailureWithARetryAndComesBackForTheNextAttempt) {
    Node& node = scene->CreateRoot("Preloader");
    auto& group = node.AddComponent<engine::ui::CanvasGroup>();
    auto& preloader = node.AddComponent<preloader::Preloader>();
    preloader.canvasGroup = &group;
    Node& indicator = node.CreateChild("Indicator");
    Node& failure = node.CreateChild("Failure");
    preloader.loadingIndicator = &indicator;
    preloader.failurePanel = &failure;
    int retries = 0;
    preloader.RetryRequested.Subscribe([&retries] { ++retries; });

    // Starts a fade-out and lets the failure arrive 12 frames into it. The failure must stop the
    // fade and restore full alpha, or the message would fade away with the preloader.
    preloader.HideLoader();
    Advance(0.2);
    preloader.ShowStartupFailure("The game could not start.");
    EXPECT_TRUE(preloader.IsShowingFailure());
    EXPECT_TRUE(failure.ActiveSelf());
    EXPECT_FALSE(indicator.ActiveSelf());
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0F);
    // Runs 36 frames, well past the point where the stopped fade would have deactivated the node.
    Advance(0.6);
    EXPECT_TRUE(node.ActiveSelf()) << "the stopped fade must not deactivate it";

    preloader.ShowLoader();
    EXPECT_FALSE(failure.ActiveSelf());
    EXPECT_TRUE(indicator.ActiveSelf());
    EXPECT_TRUE(group.BlocksRaycasts());
    // Neither showing the failure nor returning to the loader may raise the retry event by itself.
    EXPECT_EQ(retries, 0);
}

}  // namespace
}  // namespace quendle::loading_screen
