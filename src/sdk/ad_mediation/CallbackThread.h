#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/async/BusyResources.h"

namespace quendle::sdk::ad_mediation {

/// The thread on which the desktop ad-mediation simulator raises its callbacks, as the real
/// SDK raises them on a thread of its own: actions run one at a time, in the order they were
/// queued.
///
/// Each action queued is busy outside the main loop (engine::async::BusyResources, on the
/// scheduler current when it is queued) until it has run: a callback hands its news to the main
/// thread before it ends, so a driver that holds game time while anything is busy sees it in
/// the same frame however the threads are timed.
///
/// Enqueue and WaitIdle may be called from any thread but the callback thread itself.
/// Destroying it drops the actions not yet started and waits for the one running.
class CallbackThread {
public:
    CallbackThread();
    ~CallbackThread();

    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    /// Queues `action`. An action that throws is dropped with its exception (a callback handler
    /// of the game must not end the SDK's thread).
    void Enqueue(std::function<void()> action);
    /// Blocks until every action queued before this call, and any queued meanwhile, has run.
    void WaitIdle();

private:
    void Run();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    struct Queued {
        std::function<void()> action;
        engine::async::BusyResources::Hold busy;
    };
    std::deque<Queued> _queue;
    bool _running = false;
    bool _stopping = false;
    std::thread _thread;  // last: started when everything above exists
};

}  // namespace quendle::sdk::ad_mediation
