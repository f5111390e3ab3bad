/*
 * Runs queued jobs one at a time on a background thread and passes their outcomes to the done
 * callback. _mutex guards only the queue; levels are made outside it, so Enqueue need not wait for
 * a running job.
 */
#include "core_game/endless/EndlessWorker.h"

#include <stdexcept>
#include <utility>

namespace quendle::core_game::endless {

EndlessWorker::EndlessWorker(std::shared_ptr<const level_tool::EndlessLevelGenerator> generator,
                             Done done)
    : _generator(std::move(generator)), _done(std::move(done)) {
    if (!_generator || !_done) {
        throw std::invalid_argument("EndlessWorker needs a generator and a done callback");
    }
}

EndlessWorker::~EndlessWorker() {
    Stop();
}

void EndlessWorker::Enqueue(int index, engine::async::BusyResources::Hold hold) {
    {
        const std::lock_guard lock(_mutex);
        _jobs.push_back(Job{index, std::move(hold)});
    }
    if (!_thread.joinable()) {
        _thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    }
    _wake.notify_one();
}

void EndlessWorker::Stop() {
    if (_thread.joinable()) {
        _thread.request_stop();
        _thread.join();
        _thread = std::jthread();
    }
    // Declared outside the lock, so the dropped jobs and their holds are destroyed after the mutex
    // is released.
    std::deque<Job> dropped;
    {
        const std::lock_guard lock(_mutex);
        dropped.swap(_jobs);
    }
}

void EndlessWorker::Run(const std::stop_token& stop) {
    while (true) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            // False only when a stop is requested and the queue is empty. With jobs left the loop
            // goes on, and Make receives the stop token.
            if (!_wake.wait(lock, stop, [this] { return !_jobs.empty(); })) {
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        std::string level;
        std::exception_ptr failure;
        try {
            std::optional<level_tool::EndlessLevel> made = _generator->Make(job.index, stop);
            if (!made) {
                return;
            }
            level = std::move(made->Text);
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it travels on
            // as a value.
            failure = std::current_exception();
        }
        _done(job.index, std::move(level), failure, std::move(job.hold));
    }
}

}  // namespace quendle::core_game::endless
