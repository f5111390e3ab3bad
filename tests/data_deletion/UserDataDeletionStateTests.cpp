/*
 * Drives the user-data deletion state with a cleanup whose end each test decides, and checks what
 * the game is asked to do next. The fixture binds that cleanup and a real notifier into the
 * container, and counts the notifier's two requests. A test enters the state, then completes or
 * fails the pending run: success asks for a restart, while failure shows a popup whose buttons
 * retry or go to the main menu. Disposing the state in mid-run silences a failure but not a
 * success.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "common/data_cleanup/ICleanupHandler.h"
#include "common/generic_popup/GenericPopup.h"
#include "data_deletion/DataDeletionInstaller.h"
#include "data_deletion/UserDataDeletionState.h"
#include "engine/async/CompletionSource.h"
#include "engine/ui/Label.h"
#include "main/root_state/ChangeRootStateNotifier.h"
#include "support/SettingsTestScene.h"

namespace quendle::data_deletion {
namespace {

/// A cleanup that ends when the test says, each run with its own completion.
class PendingCleanup final : public common::data_cleanup::ICleanupHandler {
public:
    // Every run replaces the completion, so a retry waits on a fresh task instead of one that
    // already failed. Tests must therefore end the current run through done, read after the run
    // has started.
    engine::async::Task<void> Cleanup() override {
        ++runs;
        done = engine::async::CompletionSource<>();
        return done.GetTask();
    }
    int runs = 0;
    engine::async::CompletionSource<> done;
};

/// The state as the application builds it: through the container, with the real popup over the
/// game's assets and its localised strings.
class UserDataDeletionStateTest : public quendle::testing::SettingsContainerTest {
protected:
    // The base set-up comes first because it supplies the container used here. Both instances must
    // be bound before Enter() resolves the state.
    void SetUp() override {
        SettingsContainerTest::SetUp();
        container->Bind<common::data_cleanup::ICleanupHandler>().FromInstance(cleanup);
        container->Bind<main::root_state::IChangeRootStateNotifier>().FromInstance(notifier);
        container->Install<DataDeletionInstaller>();
    }

    // A test may already have reset the state, hence the check. Otherwise it is disposed before
    // the base fixture is torn down.
    void TearDown() override {
        if (state) {
            state->Dispose();
            state.reset();
        }
        SettingsContainerTest::TearDown();
    }

    // Checks that the task from OnEnter is already complete while the cleanup is still pending.
    void Enter() {
        state = container->Resolve<UserDataDeletionState>();
        auto enter = state->OnEnter({});
        EXPECT_TRUE(enter.IsCompleted()) << "the entry does not wait for the deletion";
    }

    void Fail(const char* why) {
        cleanup->done.TrySetException(std::make_exception_ptr(std::runtime_error(why)));
        Advance(0.5);  // the popup is loaded and fades in
    }

    // Looks the popup up afresh each time. Null means that it was never put on the canvas; a
    // dismissed popup is still found, with IsShown() false.
    common::generic_popup::GenericPopup* Popup() const {
        engine::scene::Node* node = mainCanvas->GetNode().Find(
            std::string("PopupContainer/") + UserDataDeletionState::FailurePopupAssetKey);
        return node != nullptr ? node->GetComponent<common::generic_popup::GenericPopup>()
                               : nullptr;
    }

    // Needs the popup to have been loaded by an earlier Fail(), since the button is looked up
    // beneath it.
    void TapAndSettle(const std::string& button) {
        Tap(*mainCanvas->GetNode().Find(std::string("PopupContainer/") +
                                        UserDataDeletionState::FailurePopupAssetKey + "/Panel/" +
                                        button));
        Advance(0.4);
    }

    std::shared_ptr<PendingCleanup> cleanup = std::make_shared<PendingCleanup>();
    std::shared_ptr<main::root_state::ChangeRootStateNotifier> notifier =
        std::make_shared<main::root_state::ChangeRootStateNotifier>();
    std::shared_ptr<UserDataDeletionState> state;
    int completions = 0;
    int mainMenus = 0;
    // Declared after the notifier and the counters, so the subscriptions are destroyed before
    // either of them.
    engine::events::ScopedSubscription countingCompletions =
        notifier->RequestedInitializationCompleted().SubscribeScoped([this] { ++completions; });
    engine::events::ScopedSubscription countingMainMenus =
        notifier->RequestedMainMenu().SubscribeScoped([this] { ++mainMenus; });
};

TEST_F(UserDataDeletionStateTest, TheEntryEndsAtOnceAndTheGameRestartsAfterTheCleanup) {
    Enter();
    EXPECT_EQ(cleanup->runs, 1);
    EXPECT_EQ(completions, 0);
    // The root controller may leave and free the state before the cleanup ends.
    state->Dispose();
    state.reset();
    // No time is advanced afterwards: the restart request must be raised from within this call,
    // even though the state object is gone.
    cleanup->done.TrySetResult();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Popup(), nullptr);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(UserDataDeletionStateTest, AFailedCleanupShowsWhyItFailedWithARetryThatCanSucceed) {
    Enter();
    Fail("the data folder is not owned by the application");
    EXPECT_EQ(completions, 0) << "the game does not restart on data it did not delete";
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(Popup()->IsShown());
    EXPECT_EQ(Popup()->descriptionText->Text(),
              "Your data could not be deleted. Nothing was changed.");

    TapAndSettle("Yes");  // try again: it fails once more, and the popup comes back
    EXPECT_EQ(cleanup->runs, 2);
    EXPECT_FALSE(Popup()->IsShown());
    Fail("a file cannot be deleted");
    EXPECT_TRUE(Popup()->IsShown());

    // The third run succeeds: two failures and one success give three runs, but a single restart
    // request.
    TapAndSettle("Yes");
    cleanup->done.TrySetResult();
    EXPECT_EQ(cleanup->runs, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(mainMenus, 0);
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(UserDataDeletionStateTest, AfterAFailureThePlayerCanGoBackToTheMainMenu) {
    Enter();
    Fail("the data folder is not owned by the application");
    TapAndSettle("No");
    EXPECT_EQ(mainMenus, 1);
    EXPECT_EQ(completions, 0);
    // Still one run, so going back did not start another cleanup.
    EXPECT_EQ(cleanup->runs, 1);
}

TEST_F(UserDataDeletionStateTest, AStateLeftDuringAFailingCleanupShowsNothing) {
    Enter();
    state->Dispose();
    Fail("the data folder is not owned by the application");
    // Null rather than merely hidden: the disposed state did not even load the popup.
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(mainMenus, 0);
}

}  // namespace
}  // namespace quendle::data_deletion
