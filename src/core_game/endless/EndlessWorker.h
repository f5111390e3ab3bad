#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core_game/level_tool/EndlessLevelGenerator.h"
#include "engine/async/BusyResources.h"

namespace quendle::core_game::endless {

/// The background thread that makes endless levels, one after the other in the order asked. The
/// thread starts with the first job and ends with `Stop` (or the destructor): the running job is
/// asked to stop between two steps of its search, the queued jobs are dropped (their holds let
/// go) and the thread is joined; a later job starts a new thread.
///
/// Each job carries the busy hold its caller took; `Done` runs on the worker thread with the
/// level or the failure and that hold, which it is to keep until the outcome has reached the
/// main thread. A stopped job calls nothing. Enqueue and Stop are for one thread (the main one).
class EndlessWorker {
public:
    using Done = std::function<void(int index, std::string level, std::exception_ptr failure,
                                    engine::async::BusyResources::Hold hold)>;

    EndlessWorker(std::shared_ptr<const level_tool::EndlessLevelGenerator> generator, Done done);
    ~EndlessWorker();
    EndlessWorker(const EndlessWorker&) = delete;
    EndlessWorker& operator=(const EndlessWorker&) = delete;

    void Enqueue(int index, engine::async::BusyResources::Hold hold);
    void Stop();
    [[nodiscard]] bool Running() const { return _thread.joinable(); }

private:
    struct Job {
        int index = 0;
        engine::async::BusyResources::Hold hold;
    };

    void Run(const std::stop_token& stop);

    std::shared_ptr<const level_tool::EndlessLevelGenerator> _generator;
    Done _done;
    std::mutex _mutex;
    std::condition_variable_any _wake;
    std::deque<Job> _jobs;
    std::jthread _thread;
};

}  // namespace quendle::core_game::endless
