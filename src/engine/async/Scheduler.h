#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/BusyResources.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/FrameClock.h"
#include "engine/async/IClock.h"
#include "engine/async/detail/WaitNode.h"

namespace quendle::engine::async {

namespace detail {
class WaitAwaiter;
}

/// Runs the frame loop of asynchronous work on the main thread: the frame clock, actions posted
/// from any thread, delays in game and real time, next-frame waits and polled predicates.
///
/// One scheduler is current (Current()); Delay, NextFrame, WaitUntil and the free Post use it.
/// Everything but Post runs on the main thread. Destroying the scheduler cancels every pending
/// wait (their coroutines resume with OperationCanceledException, so no frame is left behind)
/// and drops the actions not yet run.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// The current scheduler; throws std::logic_error when there is none.
    static Scheduler& Current();
    /// The current scheduler, or null.
    static Scheduler* TryCurrent() noexcept;
    /// Makes this the current scheduler, and the calling thread its main thread.
    void MakeCurrent() noexcept;

    /// Makes a scheduler current for a scope and restores the previous one after.
    class CurrentScope {
    public:
        explicit CurrentScope(Scheduler& scheduler) noexcept;
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        Scheduler* _previous;
    };

    /// Runs one frame: game time advances by delta x TimeScale(), real time by delta, the frame
    /// count by one; then the posted actions run, then the due delays (game time, then real
    /// time, earliest first), then the next-frame waits and the WaitUntil predicates that were
    /// waiting before this frame. Work started during the frame waits for a later one. A posted
    /// action that throws is reported to UnobservedFailures and the frame goes on.
    /// Throws std::invalid_argument for a negative or non-finite delta, std::logic_error when
    /// called from inside a frame (by work the frame resumed).
    void Tick(double realDeltaSeconds);

    /// Queues an action for the start of the next Tick. Thread-safe. Throws
    /// std::invalid_argument for an empty action. An action from another thread then calls the
    /// foreign-post waker (on that thread), so a loop asleep until its next deadline runs it.
    void Post(std::function<void()> action);
    /// What wakes the loop when another thread posts (the app's: an event into its queue). Set
    /// on the main thread; may be called on any thread, so it must be thread-safe itself.
    void SetForeignPostWaker(std::function<void()> waker);

    double TimeScale() const noexcept { return _clock.TimeScale(); }
    /// Throws std::invalid_argument for a negative or non-finite scale; 0 pauses game time.
    void SetTimeScale(double scale) { _clock.SetTimeScale(scale); }
    const IClock& Clock() const noexcept { return _clock; }

    /// True when the next Tick has something to do or to check: posted actions, delays,
    /// next-frame waits or predicates.
    bool HasPendingWork() const;
    /// The real time (Clock().RealTime() scale) at which the next Tick has work: now when
    /// actions, next-frame waits or predicates are pending, else the earliest delay deadline
    /// (game delays converted by the time scale; none while it is 0). Empty when nothing waits.
    std::optional<double> NextDeadline() const;
    /// Waits currently registered (delays, frames, predicates).
    std::size_t PendingWaitCount() const noexcept;

    /// Work outside the loop that this loop will hear back from (see BusyResources).
    BusyResources& Busy() noexcept { return _busy; }
    const BusyResources& Busy() const noexcept { return _busy; }
    /// Actions posted from other threads that have not run yet: an answer that has arrived
    /// but not been handed over. Thread-safe.
    std::size_t ForeignPostCount() const;

private:
    friend class detail::WaitAwaiter;

    /// Links a wait in; false when the token was cancelled meanwhile (the awaiter then resumes
    /// at once with the cancellation).
    bool Register(detail::WaitNode& node, double seconds, const CancellationToken& token);
    bool IsShuttingDown() const noexcept { return _shuttingDown; }
    bool IsMainThread() const noexcept;

    void Unlink(detail::WaitNode& node) noexcept;
    void Resume(detail::WaitNode& node, std::exception_ptr error);
    void Cancel(detail::WaitNode& node);
    void CancelById(std::uint64_t id);
    void RunPosted();
    void RunDue(detail::WaitHeap& heap, double now, std::uint64_t startedBefore);
    void RunNextFrames();
    void RunPredicates();
    void CancelEverything();

    FrameClock _clock;
    detail::WaitHeap _gameDelays;
    detail::WaitHeap _realDelays;
    detail::WaitList _nextFrames;
    detail::WaitList _predicates;
    std::uint64_t _nextId = 1;
    bool _shuttingDown = false;
    bool _ticking = false;
    std::atomic<std::thread::id> _mainThread;

    BusyResources _busy;
    mutable std::mutex _postedMutex;
    std::vector<std::function<void()>> _posted;
    std::size_t _foreignPosted = 0;               // of _posted, those from other threads
    std::function<void()> _foreignPostWaker;      // guarded by _postedMutex
    std::vector<std::function<void()>> _running;  // reused between frames
};

/// Posts an action to the current scheduler (thread-safe). Throws std::logic_error when no
/// scheduler is current.
void Post(std::function<void()> action);

/// Marks `what` busy on the current scheduler (see BusyResources); an empty hold when no
/// scheduler is current. Thread-safe.
[[nodiscard]] BusyResources::Hold HoldBusy(std::string what);

}  // namespace quendle::engine::async
