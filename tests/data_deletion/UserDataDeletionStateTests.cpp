/*
 * Checks how UserDataDeletionState starts a cleanup without waiting for it, and what follows when
 * that cleanup succeeds or throws. The fake cleanup hands out a task that the test settles by
 * hand, so each test can look at the event count before or after that moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "../engine/async/AsyncTestFixture.h"
#include "common/data_cleanup/ICleanupHandler.h"
#include "data_deletion/UserDataDeletionState.h"
#include "engine/async/CompletionSource.h"
#include "main/ChangeRootStateNotifier.h"

namespace quendle::data_deletion {
namespace {

class PendingCleanup final : public common::data_cleanup::ICleanupHandler {
public:
    engine::async::Task<void> Cleanup() override {
        ++runs;
        return done.GetTask();
    }
    int runs = 0;
    engine::async::CompletionSource<> done;
};

class UserDataDeletionStateTest : public engine::async::testing::AsyncTest {
protected:
    std::shared_ptr<PendingCleanup> cleanup = std::make_shared<PendingCleanup>();
    std::shared_ptr<main::ChangeRootStateNotifier> notifier =
        std::make_shared<main::ChangeRootStateNotifier>();
    int completions = 0;
    // Must stay declared after notifier and completions: it is built once they exist and
    // unsubscribes before they are destroyed.
    engine::events::ScopedSubscription counting =
        notifier->RequestedInitializationCompleted().SubscribeScoped([this] { ++completions; });
};

TEST_F(UserDataDeletionStateTest, TheEntryEndsAtOnceAndTheGameRestartsAfterTheCleanup) {
    auto state = std::make_unique<UserDataDeletionState>(cleanup, notifier);
    auto enter = state->OnEnter({});
    EXPECT_TRUE(enter.IsCompleted()) << "the entry does not wait for the deletion";
    EXPECT_EQ(cleanup->runs, 1);
    EXPECT_EQ(completions, 0);
    // The root controller may leave and free the state before the cleanup ends.
    state->Dispose();
    state.reset();
    // What waits on the task runs inside this call, with no scheduler step; the state is already
    // freed, so that continuation must not depend on it.
    cleanup->done.TrySetResult();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(reported.empty());
}

TEST_F(UserDataDeletionStateTest, AFailedCleanupIsReportedAndDoesNotRestartTheGame) {
    UserDataDeletionState state(cleanup, notifier);
    auto enter = state.OnEnter({});
    // The failure arrives after OnEnter has returned its task, so it has to surface through the
    // fixture's list.
    cleanup->done.TrySetException(std::make_exception_ptr(
        std::runtime_error("the data folder is not owned by the application")));
    EXPECT_EQ(completions, 0);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "the data folder is not owned by the application");
}

}  // namespace
}  // namespace quendle::data_deletion
