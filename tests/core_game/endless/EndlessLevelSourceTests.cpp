// The endless levels made on the worker's thread and handed to the main thread: the answer, the
// busy hold a scripted clock waits on, the prepared level, and the worker stopped and joined by
// the user-data deletion and at the end, with what was waiting cancelled.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core_game/endless/EndlessLevelSource.h"
#include "core_game/level_tool/EndlessLevelGenerator.h"
#include "engine/async/CancellationSource.h"
#include "support/AsyncTestFixture.h"
#include "support/RecordingLogger.h"

namespace quendle::core_game::endless {
namespace {

using engine::async::CancellationSource;
using engine::async::CancellationToken;
using engine::async::Task;

// Joins two kinds of time: the worker makes levels on a real thread, while the main thread's work
// moves only when the scripted clock is given a frame.
class EndlessLevelSourceTest : public engine::async::testing::AsyncTest {
protected:
    // The base fixture is set up before the source exists and torn down after the source is gone,
    // so the source can still use the scheduler while it shuts down.
    void SetUp() override {
        AsyncTest::SetUp();
        source = std::make_unique<EndlessLevelSource>(logger);
    }

    void TearDown() override {
        source.reset();
        AsyncTest::TearDown();
    }

    /// Frames until `done`, the wall clock given time for the worker (a made level takes
    /// milliseconds; the limit is only there to end a broken run).
    template <class Done>
    bool FramesUntil(Done done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) {
                return false;
            }
            // The sleep gives the worker real time to get on, and the frame lets the main thread
            // take over what is finished. Without the frame a made level would never be handed
            // over.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            clock->Frame();
        }
        return true;
    }

    // True while anything holds the scheduler busy; the source is expected to do so from a request
    // until its level is delivered or dropped.
    bool Busy() { return clock->GetScheduler().Busy().Any(); }

    std::shared_ptr<tests::RecordingLogger> logger = std::make_shared<tests::RecordingLogger>();
    std::unique_ptr<EndlessLevelSource> source;
};

TEST_F(EndlessLevelSourceTest, ALevelAskedForArrivesOnTheMainThreadAsTheGeneratorMakesIt) {
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id resumedOn;
    // The coroutine reads the lambda's captures after it has been suspended, so the lambda is kept
    // in a named variable that outlives the task. Called as a temporary, it would leave the
    // captures dangling.
    auto ask = [&]() -> Task<std::string> {
        std::string level = co_await source->Level(3, CancellationToken::None());
        resumedOn = std::this_thread::get_id();
        co_return level;
    };
    Task<std::string> level = ask();
    EXPECT_FALSE(level.IsCompleted()) << "made in the background, never in the caller's call";
    EXPECT_TRUE(Busy()) << "a scripted clock must wait for the level";
    ASSERT_TRUE(FramesUntil([&] { return level.IsCompleted(); }));
    ASSERT_TRUE(level.IsCompletedSuccessfully());
    // A second generator must make the same text for the same index, so a level depends on its
    // index and not on when or where it is made.
    EXPECT_EQ(level.GetResult(), level_tool::EndlessLevelGenerator().Make(3)->Text);
    EXPECT_EQ(resumedOn, main);
    EXPECT_FALSE(Busy()) << "the hold goes once the level is handed over";
    EXPECT_TRUE(source->IsMade(3));
}

TEST_F(EndlessLevelSourceTest, APreparedLevelIsThereAtOnceAndOnlyTheLastFewAreKept) {
    source->Prepare(2);
    // Asking twice for the same level must do no harm.
    source->Prepare(2);
    ASSERT_TRUE(FramesUntil([&] { return source->IsMade(2); }));
    Task<std::string> level = source->Level(2, CancellationToken::None());
    EXPECT_TRUE(level.IsCompletedSuccessfully()) << "no wait for a prepared level";

    // Prepares as many further levels as are kept, which makes one too many together with level 2.
    // If three were kept, these would be 3, 4 and 5, and level 2 would have to go while 3 stays.
    for (int index = 3; index <= 2 + static_cast<int>(EndlessLevelSource::KeptLevels); ++index) {
        source->Prepare(index);
    }
    const int last = 2 + static_cast<int>(EndlessLevelSource::KeptLevels);
    ASSERT_TRUE(FramesUntil([&] { return source->IsMade(last); }));
    EXPECT_FALSE(source->IsMade(2)) << "the level furthest behind goes";
    EXPECT_TRUE(source->IsMade(3));
}

TEST_F(EndlessLevelSourceTest, ACancelledRequestEndsCancelledAndTheLevelStillComes) {
    CancellationSource cancel;
    Task<std::string> level = source->Level(4, cancel.Token());
    // Cancelling ends the request at once, with no frame in between, but leaves the worker's job
    // alone.
    cancel.Cancel();
    EXPECT_TRUE(level.IsCanceled());
    ASSERT_TRUE(FramesUntil([&] { return source->IsMade(4); }))
        << "the level is made all the same, for the next request";
}

TEST_F(EndlessLevelSourceTest, TheDeletionStopsAndJoinsTheWorkerCancelsTheWaitingAndForgets) {
    source->Prepare(1);
    ASSERT_TRUE(FramesUntil([&] { return source->IsMade(1); }));
    // Leaves one level awaited and another merely prepared, so the cleanup meets both kinds of
    // unfinished work as well as the finished level 1.
    Task<std::string> waiting = source->Level(40, CancellationToken::None());
    source->Prepare(41);
    ASSERT_TRUE(source->WorkerRunning());

    source->Cleanup();
    EXPECT_FALSE(source->WorkerRunning()) << "joined within the cleanup";
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_FALSE(source->IsMade(1));
    EXPECT_FALSE(Busy()) << "no hold outlives the stopped work";
    // These frames give a late delivery from the stopped worker the chance to turn up, which the
    // two checks below would catch.
    clock->Frames(3);
    EXPECT_FALSE(source->IsMade(40)) << "what the stopped worker made is dropped";
    EXPECT_FALSE(source->IsMade(41));

    // Level 1 was forgotten above, so it has to be made anew, which needs a worker started again
    // after the cleanup.
    Task<std::string> again = source->Level(1, CancellationToken::None());
    ASSERT_TRUE(FramesUntil([&] { return again.IsCompleted(); })) << "the source works on";
    EXPECT_TRUE(again.IsCompletedSuccessfully());
}

TEST_F(EndlessLevelSourceTest, TheDisposalJoinsTheWorkerAndRefusesLaterRequests) {
    Task<std::string> waiting = source->Level(25, CancellationToken::None());
    source->Dispose();
    EXPECT_FALSE(source->WorkerRunning());
    EXPECT_TRUE(waiting.IsCanceled());
    // Unlike a cleanup, disposal is final: a later request comes back already cancelled, and
    // preparing a level must not start a new worker.
    EXPECT_TRUE(source->Level(1, CancellationToken::None()).IsCanceled());
    source->Prepare(2);
    EXPECT_FALSE(source->WorkerRunning());
    EXPECT_FALSE(Busy());
}

TEST_F(EndlessLevelSourceTest, ALevelThatCannotBeMadeFailsItsRequestAndIsLogged) {
    level_tool::EndlessSettings impossible;
    impossible.MinGivens5x5 = 25;  // no cell may be found: no level has enough to find
    // Replaces the fixture's source, as the settings are passed in at construction.
    source = std::make_unique<EndlessLevelSource>(logger, impossible);
    Task<std::string> level = source->Level(2, CancellationToken::None());
    // Waits for completion of any kind, since a failed level must still end its request; otherwise
    // the caller would wait for ever.
    ASSERT_TRUE(FramesUntil([&] { return level.IsCompleted(); }));
    EXPECT_TRUE(level.IsFaulted());
    // One failed level gives exactly one error in the log, and the busy hold must be released just
    // as after a success.
    EXPECT_EQ(logger->TextsAt(logger::LogLevel::Error).size(), 1U);
    EXPECT_FALSE(Busy());
}

}  // namespace
}  // namespace quendle::core_game::endless
