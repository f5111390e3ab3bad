/*
 * Runs queued actions one at a time, in the order they came, on one worker thread. Enqueue pairs
 * each action with a busy hold that lasts until the action has run, and WaitIdle blocks until the
 * queue is empty and no action is running, or the thread is stopping. _mutex guards the queue and
 * both flags.
 */
#include "sdk/ad_mediation/CallbackThread.h"

#include <utility>

#include "engine/async/Scheduler.h"

namespace quendle::sdk::ad_mediation {

CallbackThread::CallbackThread() : _thread([this] { Run(); }) {}

CallbackThread::~CallbackThread() {
    {
        // Actions still queued are dropped without running; one already running finishes before
        // join returns.
        std::lock_guard lock(_mutex);
        _stopping = true;
        _queue.clear();
    }
    _wake.notify_all();
    _thread.join();
}

void CallbackThread::Enqueue(std::function<void()> action) {
    engine::async::BusyResources::Hold busy =
        engine::async::HoldBusy("the ad-mediation SDK's callback thread");
    {
        std::lock_guard lock(_mutex);
        if (_stopping) {
            return;
        }
        _queue.push_back(Queued{std::move(action), std::move(busy)});
    }
    _wake.notify_one();
}

void CallbackThread::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _stopping || (_queue.empty() && !_running); });
}

void CallbackThread::Run() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_stopping) {
            break;
        }
        Queued next = std::move(_queue.front());
        _queue.pop_front();
        _running = true;
        // Unlocked while the action runs, so the action can itself call Enqueue without deadlock.
        lock.unlock();
        try {
            next.action();
        } catch (...) {
        }
        next.action = nullptr;  // whatever it captured goes before the thread says it is idle
        next.busy.Release();
        lock.lock();
        _running = false;
        if (_queue.empty()) {
            _idle.notify_all();
        }
    }
    _idle.notify_all();
}

}  // namespace quendle::sdk::ad_mediation
