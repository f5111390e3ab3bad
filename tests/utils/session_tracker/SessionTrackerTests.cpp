/*
 * Drives the session count with pause and focus notifications and checks the number, the stored
 * value and the start time. Notifications go from the fake platform through the real invoker to
 * the service, except in the start-time test, which calls the tracker directly. The number rises
 * on Initialize and on each return to the front, and is stored on the way to the background.
 * Initialize has to come before the first notification.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Forget.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/AsyncTestFixture.h"
#include "support/FakeObjectEventsListener.h"
#include "support/TempFolder.h"
#include "utils/application_events/ApplicationEventsInvoker.h"
#include "utils/session_tracker/SessionService.h"
#include "utils/session_tracker/SessionTracker.h"

namespace {

using namespace quendle::utils::session_tracker;
using quendle::engine::async::CancellationToken;
using quendle::engine::async::Task;
using quendle::engine::prefs::PreferenceStore;
using quendle::tests::FakeObjectEventsListener;
using quendle::tests::TempFolder;
using quendle::utils::application_events::ApplicationEventsInvoker;
using quendle::utils::application_events::IApplicationEventsListener;
using quendle::utils::application_events::ListenerPriorityLevel;

constexpr std::string_view kKey = SessionTracker::SessionCountKey;

// The application's side of the session counter: the platform's notifications through the
// real invoker, and a real preference store in a folder of its own.
class SessionTest : public quendle::engine::async::testing::AsyncTest {
protected:
    // Every call opens a new store on the same file, so a later one sees just what an earlier one
    // has written to disk.
    std::shared_ptr<PreferenceStore> OpenStore() {
        return std::make_shared<PreferenceStore>(data.Path() / "prefs.json");
    }

    TempFolder data;
    // Declared before the invoker, which is built from it.
    std::shared_ptr<FakeObjectEventsListener> platform =
        std::make_shared<FakeObjectEventsListener>();
    std::shared_ptr<ApplicationEventsInvoker> invoker =
        std::make_shared<ApplicationEventsInvoker>(platform);
};

TEST_F(SessionTest, TheFirstRunIsSessionOneStoredOnTheWayToTheBackgroundAndTwoOnReturn) {
    auto store = OpenStore();
    SessionService sessions(invoker, store);
    EXPECT_EQ(sessions.SessionNumber(), 0);
    sessions.Initialize();
    EXPECT_EQ(sessions.SessionNumber(), 1);
    EXPECT_FALSE(store->HasKey(kKey));  // counted, not stored until the background

    platform->pause.Raise(true);
    EXPECT_EQ(store->GetInt(kKey), 1);
    EXPECT_EQ(sessions.SessionNumber(), 1);

    platform->pause.Raise(false);
    EXPECT_EQ(sessions.SessionNumber(), 2);
    // The return raises the number in memory alone. The store keeps 1 until the next move to the
    // background.
    EXPECT_EQ(store->GetInt(kKey), 1);

    // Losing focus counts as a move to the background here, because the return above has already
    // ended the pause.
    platform->focus.Raise(false);
    EXPECT_EQ(OpenStore()->GetInt(kKey), 2);  // on disk, as a next run would read it
}

TEST_F(SessionTest, TheNextRunGoesOnFromTheStoredCountButARunEndingInFrontDoesNotStore) {
    {
        SessionService first(invoker, OpenStore());
        first.Initialize();
        platform->pause.Raise(true);   // stores 1
        platform->pause.Raise(false);  // session 2, never stored: the run ends in front
    }
    // A fresh platform and invoker play the part of a new process, so only the file links the two
    // runs.
    auto secondPlatform = std::make_shared<FakeObjectEventsListener>();
    SessionService second(std::make_shared<ApplicationEventsInvoker>(secondPlatform), OpenStore());
    second.Initialize();
    // The stored 1 plus one gives 2. The second session of the first run was lost, so its number
    // is used again.
    EXPECT_EQ(second.SessionNumber(), 2);
}

TEST_F(SessionTest, OnlyTheFirstOfPauseAndFocusLossMovesToTheBackground) {
    auto store = OpenStore();
    SessionService sessions(invoker, store);
    sessions.Initialize();
    platform->pause.Raise(true);
    store->SetInt(kKey, 99);  // a second background move would overwrite this
    platform->focus.Raise(false);
    EXPECT_EQ(store->GetInt(kKey), 99);

    // Regaining focus already brings the application back and starts session 2, although the pause
    // has not ended yet.
    platform->focus.Raise(true);
    platform->pause.Raise(false);  // already back: no second new session
    EXPECT_EQ(sessions.SessionNumber(), 2);
}

// Notes the session number it sees each time a pause ends, as a listener that depends on the
// current session would.
TEST_F(SessionTest, ANormalListenerSeesTheSessionAlreadyRenewedOnReturn) {
    struct AdsSessionReader final : IApplicationEventsListener {
        explicit AdsSessionReader(SessionService& sessions) : sessions(sessions) {}
        Task<void> OnPause(bool isPause, CancellationToken) override {
            if (!isPause) {
                seen.push_back(sessions.SessionNumber());
            }
            return Task<void>::CompletedTask();
        }
        SessionService& sessions;
        std::vector<int> seen;
    };
    SessionService sessions(invoker, OpenStore());
    auto reader = std::make_shared<AdsSessionReader>(sessions);
    // Added first on purpose: if listeners ran in the order they were added, the reader would see
    // the old session. The order must come from the priority.
    invoker->AddListener(reader, ListenerPriorityLevel::Normal);  // before the session tracker
    sessions.Initialize();

    platform->pause.Raise(true);
    platform->pause.Raise(false);
    // A single entry, since the start of the pause is ignored. A value of 1 would mean that the
    // reader ran before the number was renewed.
    EXPECT_THAT(reader->seen, testing::ElementsAre(2));
}

TEST_F(SessionTest, EveryNewSessionStampsItsStartTime) {
    using Clock = SessionTracker::Clock;
    Clock::time_point now = Clock::time_point(std::chrono::hours(1000));
    // The clock reads the local variable by reference, so moving that variable forward moves the
    // tracker's time without waiting.
    SessionTracker tracker(OpenStore(), [&now] { return now; });
    tracker.Initialize();
    EXPECT_EQ(tracker.SessionStartTime(), now);

    const auto firstStart = now;
    now += std::chrono::minutes(5);
    quendle::engine::async::Forget(tracker.OnPause(true, {}));
    // Going to the background leaves the start time alone, even though the clock has moved on by
    // five minutes.
    EXPECT_EQ(tracker.SessionStartTime(), firstStart);
    now += std::chrono::minutes(5);
    quendle::engine::async::Forget(tracker.OnFocus(true, {}));
    // The return stamps the current time, ten minutes after the first start.
    EXPECT_EQ(tracker.SessionStartTime(), now);
    EXPECT_EQ(tracker.SessionCount(), 2);
}

TEST_F(SessionTest, AStoredCountThatIsNoSessionNumberCountsAsNone) {
    auto store = OpenStore();
    // Taken as it stands, -5 would make the next session -4. It is treated as no stored count, so
    // numbering starts at 1.
    store->SetInt(kKey, -5);
    SessionService sessions(invoker, store);
    sessions.Initialize();
    EXPECT_EQ(sessions.SessionNumber(), 1);
}

}  // namespace
