/*
 * These tests pin down how ApplicationEventsInvoker passes pause and focus events on to its
 * listeners: by priority, one at a time, with set rules for failures, cancellation and changes to
 * the list. Each test raises an event on `platform`, advances `clock` if a listener waits, and
 * then compares `journal`, which all scripted listeners of the test share. Failures that a
 * dispatch does not pass on to the raiser are looked for in `reported`.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Delay.h"
#include "support/AsyncTestFixture.h"
#include "support/FakeObjectEventsListener.h"
#include "utils/application_events/ApplicationEventsInvoker.h"

namespace {

using namespace quendle::utils::application_events;
using quendle::engine::async::CancellationToken;
using quendle::engine::async::Task;
using quendle::tests::FakeObjectEventsListener;
using testing::ElementsAre;
using testing::IsEmpty;

// Writes "<name>:<pause|focus>:<flag>" when called and, when told to, waits or fails first.
class ScriptedListener final : public IApplicationEventsListener {
public:
    // Keeps a reference to the journal, so the journal must outlive the listener.
    ScriptedListener(std::string name, std::vector<std::string>& journal)
        : _name(std::move(name)), _journal(journal) {}

    Task<void> OnPause(bool isPause, CancellationToken token) override {
        return Run("pause", isPause, token);
    }
    Task<void> OnFocus(bool isFocus, CancellationToken token) override {
        return Run("focus", isFocus, token);
    }

    // Read when a call runs, so a test can change it between events. At 0 the delay is skipped
    // altogether and the call finishes without suspending.
    double waitSeconds = 0;
    bool fail = false;
    bool sawCancelledToken = false;

private:
    // `what` is kept as a bare pointer across the suspension, so it must point to a string that
    // outlives the wait, as the literals passed above do.
    Task<void> Run(const char* what, bool flag, CancellationToken token) {
        // Written before any wait or failure, so the journal shows that the listener was reached
        // even if the call never completes normally.
        _journal.push_back(_name + ":" + what + ":" + (flag ? "true" : "false"));
        if (waitSeconds > 0) {
            try {
                co_await quendle::engine::async::Delay(waitSeconds, token);
            } catch (const quendle::engine::async::OperationCanceledException&) {
                // Noted and then rethrown: the invoker has to see a cancellation, not a normal
                // completion, and ":done" must not be written.
                sawCancelledToken = true;
                throw;
            }
            _journal.push_back(_name + ":done");
        }
        // Also reached after a wait, so a listener with both settings writes ":done" and then
        // fails.
        if (fail) {
            throw std::runtime_error(_name + " failed");
        }
    }

    std::string _name;
    std::vector<std::string>& _journal;
};

// Implements neither call: the defaults complete at once.
class SilentListener final : public IApplicationEventsListener {};

class ApplicationEventsInvokerTest : public quendle::engine::async::testing::AsyncTest {
protected:
    std::shared_ptr<ScriptedListener> Listener(const std::string& name) {
        return std::make_shared<ScriptedListener>(name, journal);
    }

    std::vector<std::string> journal;
    std::shared_ptr<FakeObjectEventsListener> platform =
        std::make_shared<FakeObjectEventsListener>();
};

TEST_F(ApplicationEventsInvokerTest, CallsHighThenNormalThenLowInTheOrderTheyWereAdded) {
    ApplicationEventsInvoker invoker(platform);
    auto low = Listener("low");
    auto normal1 = Listener("normal1");
    auto high = Listener("high");
    auto normal2 = Listener("normal2");
    invoker.AddListener(low, ListenerPriorityLevel::Low);
    invoker.AddListener(normal1, ListenerPriorityLevel::Normal);
    // Sits ahead of "high" in the same level and writes nothing, so "high" being called shows that
    // default listeners do not hold up the dispatch.
    invoker.AddListener(std::make_shared<SilentListener>(), ListenerPriorityLevel::High);
    invoker.AddListener(high, ListenerPriorityLevel::High);
    invoker.AddListener(normal2, ListenerPriorityLevel::Normal);
    // Were level 7 accepted, "low" would appear a second time for each event below.
    invoker.AddListener(low, static_cast<ListenerPriorityLevel>(7));  // ignored

    // No listener waits here, so each dispatch has finished by the time Raise returns and the
    // clock need not move.
    platform->pause.Raise(true);
    platform->focus.Raise(false);

    EXPECT_THAT(journal, ElementsAre("high:pause:true", "normal1:pause:true", "normal2:pause:true",
                                     "low:pause:true", "high:focus:false", "normal1:focus:false",
                                     "normal2:focus:false", "low:focus:false"));
}

TEST_F(ApplicationEventsInvokerTest, AListenerAddedTwiceIsCalledTwiceAndRemovedOneAtATime) {
    ApplicationEventsInvoker invoker(platform);
    auto twice = Listener("twice");
    auto other = Listener("other");
    invoker.AddListener(twice, ListenerPriorityLevel::Normal);
    invoker.AddListener(other, ListenerPriorityLevel::Normal);
    // The same object at a second level is a separate registration, so it is called once at Normal
    // and again at Low.
    invoker.AddListener(twice, ListenerPriorityLevel::Low);

    platform->pause.Raise(true);
    EXPECT_THAT(journal, ElementsAre("twice:pause:true", "other:pause:true", "twice:pause:true"));

    journal.clear();
    invoker.RemoveListener(twice);  // the first occurrence: the normal one
    platform->pause.Raise(false);
    // The order shows which registration went: had the Low one been removed, "twice" would come
    // before "other".
    EXPECT_THAT(journal, ElementsAre("other:pause:false", "twice:pause:false"));

    journal.clear();
    invoker.RemoveListener(twice);
    invoker.RemoveListener(twice);  // no longer there: nothing happens
    platform->pause.Raise(true);
    EXPECT_THAT(journal, ElementsAre("other:pause:true"));
}

TEST_F(ApplicationEventsInvokerTest, EachCallCompletesBeforeTheNextListenerIsCalled) {
    ApplicationEventsInvoker invoker(platform);
    auto slow = Listener("slow");
    slow->waitSeconds = 0.5;
    invoker.AddListener(slow, ListenerPriorityLevel::High);
    // The test keeps no pointer to "next", so it can only be called later if the invoker shares
    // ownership of it.
    invoker.AddListener(Listener("next"), ListenerPriorityLevel::Low);

    platform->pause.Raise(true);
    // 0.4 s is short of the 0.5 s wait, so "next" must not have been called yet. The further 0.2 s
    // makes 0.6 s, which ends the wait and lets the dispatch run through to "next" in the same
    // step.
    clock->Advance(0.4);
    EXPECT_THAT(journal, ElementsAre("slow:pause:true"));
    clock->Advance(0.2);
    EXPECT_THAT(journal, ElementsAre("slow:pause:true", "slow:done", "next:pause:true"));
}

TEST_F(ApplicationEventsInvokerTest, AFailingListenerEndsOnlyThatDispatch) {
    ApplicationEventsInvoker invoker(platform);
    auto first = Listener("first");
    auto failing = Listener("failing");
    auto last = Listener("last");
    failing->fail = true;
    invoker.AddListener(first, ListenerPriorityLevel::High);
    invoker.AddListener(failing, ListenerPriorityLevel::Normal);
    invoker.AddListener(last, ListenerPriorityLevel::Low);

    // The exception must not reach whoever raised the event. It ends up in `reported`, and "last"
    // is skipped for this event only.
    EXPECT_NO_THROW(platform->pause.Raise(true));
    EXPECT_THAT(journal, ElementsAre("first:pause:true", "failing:pause:true"));
    EXPECT_THAT(reported, ElementsAre("failing failed"));

    journal.clear();
    failing->fail = false;
    platform->focus.Raise(true);
    EXPECT_THAT(journal, ElementsAre("first:focus:true", "failing:focus:true", "last:focus:true"));
}

TEST_F(ApplicationEventsInvokerTest, ListenersChangedDuringADispatchCountFromTheNextOne) {
    ApplicationEventsInvoker invoker(platform);
    auto slow = Listener("slow");
    slow->waitSeconds = 0.1;
    auto removed = Listener("removed");
    invoker.AddListener(slow, ListenerPriorityLevel::High);
    invoker.AddListener(removed, ListenerPriorityLevel::Low);

    // "slow" suspends the dispatch for 0.1 s, which leaves it in flight while the list is changed
    // below.
    platform->pause.Raise(true);
    invoker.RemoveListener(removed);
    invoker.AddListener(Listener("added"), ListenerPriorityLevel::Low);
    clock->Advance(0.2);
    // The running dispatch keeps to the listeners it started with: "removed" is still called and
    // "added" is not.
    EXPECT_THAT(journal, ElementsAre("slow:pause:true", "slow:done", "removed:pause:true"));

    journal.clear();
    // Without the wait the second dispatch completes inside Raise, so no clock step is needed.
    slow->waitSeconds = 0;
    platform->pause.Raise(false);
    EXPECT_THAT(journal, ElementsAre("slow:pause:false", "added:pause:false"));
}

TEST_F(ApplicationEventsInvokerTest, DisposingCancelsDispatchesInFlightAndStopsListening) {
    auto invoker = std::make_unique<ApplicationEventsInvoker>(platform);
    auto slow = Listener("slow");
    slow->waitSeconds = 1.0;
    auto after = Listener("after");
    invoker->AddListener(slow, ListenerPriorityLevel::High);
    invoker->AddListener(after, ListenerPriorityLevel::Normal);

    platform->pause.Raise(true);
    invoker->Dispose();
    // 1.5 s runs past the 1.0 s wait: without the cancellation "slow:done" and a call to "after"
    // would appear in the journal.
    clock->Advance(1.5);
    EXPECT_TRUE(slow->sawCancelledToken);
    EXPECT_THAT(journal, ElementsAre("slow:pause:true"));
    EXPECT_THAT(reported, IsEmpty());  // a cancellation is not a failure

    // The platform object outlives the invoker here, so raising events afterwards shows that no
    // handler of the destroyed invoker is still attached.
    invoker.reset();
    platform->pause.Raise(false);
    platform->focus.Raise(true);
    EXPECT_THAT(journal, ElementsAre("slow:pause:true"));
    EXPECT_FALSE(platform->pause.HasSubscribers());
}

}  // namespace
