/*
 * Makes endless levels on a worker thread and answers requests for them on the main thread. Level
 * and Prepare both go through Request, which does not queue an index again while its outcome is
 * pending. The worker's callback posts the outcome to the scheduler, where OnMade stores the level
 * and completes the waiting answers. Stop replaces _generation, so outcomes posted before it are
 * ignored when they arrive.
 */
#include "core_game/endless/EndlessLevelSource.h"

#include <stdexcept>
#include <utility>

#include "engine/async/CancellationRegistration.h"
#include "engine/async/OperationCanceledException.h"

namespace quendle::core_game::endless {

using engine::async::CancellationToken;
using engine::async::Task;

EndlessLevelSource::EndlessLevelSource(std::shared_ptr<logger::ILogger> logger)
    : EndlessLevelSource(std::move(logger), level_tool::EndlessSettings{}) {}

EndlessLevelSource::EndlessLevelSource(std::shared_ptr<logger::ILogger> logger,
                                       level_tool::EndlessSettings settings)
    : _logger(std::move(logger)),
      _worker(std::make_shared<const level_tool::EndlessLevelGenerator>(settings),
              [this](int index, std::string level, std::exception_ptr failure,
                     engine::async::BusyResources::Hold hold) {
                  // On the worker's thread: only the scheduler's Post is touched here.
                  auto kept = std::make_shared<engine::async::BusyResources::Hold>(std::move(hold));
                  // The posted function keeps its own reference to this record, so it can still
                  // remove its hold after the source is gone.
                  const std::shared_ptr<PostedHolds> posted = _posted;
                  {
                      const std::lock_guard lock(posted->mutex);
                      posted->holds.push_back(kept);
                  }
                  // Read on the worker's thread without a lock, which works because Stop replaces
                  // _generation only after joining that thread.
                  const std::weak_ptr<bool> generation = _generation;
                  _scheduler->Post([this, generation, index, level = std::move(level), failure,
                                    kept, posted]() mutable {
                      // Expired means that the source was stopped or destroyed after the post.
                      // `this` may be gone by then, so it is used only inside this check.
                      if (!generation.expired()) {
                          OnMade(index, std::move(level), failure);
                      }
                      kept->Release();
                      const std::lock_guard lock(posted->mutex);
                      std::erase(posted->holds, kept);
                  });
              }) {
    if (!_logger) {
        throw std::invalid_argument("EndlessLevelSource needs a logger");
    }
}

EndlessLevelSource::~EndlessLevelSource() {
    _worker.Stop();
}

Task<std::string> EndlessLevelSource::Level(int index, CancellationToken cancellationToken) {
    if (_disposed) {
        throw engine::async::OperationCanceledException("The endless levels are disposed.");
    }
    if (index < 1) {
        throw std::invalid_argument("EndlessLevelSource: endless levels count from 1");
    }
    cancellationToken.ThrowIfCancellationRequested();
    if (const auto made = _made.find(index); made != _made.end()) {
        co_return made->second;
    }
    engine::async::CompletionSource<std::string> answer;
    // Each caller gets an answer of its own, so cancelling one request leaves other waiters for
    // the same level, and the making itself, untouched.
    _waiting[index].push_back(answer);
    Request(index);
    const engine::async::CancellationRegistration registration =
        cancellationToken.Register([answer]() mutable { answer.TrySetCanceled(); });
    co_return co_await answer.GetTask();
}

void EndlessLevelSource::Prepare(int index) {
    if (_disposed || index < 1 || _made.contains(index)) {
        return;
    }
    Request(index);
}

void EndlessLevelSource::Request(int index) {
    // An index stays pending until OnMade or Stop removes it, so a Level call after Prepare joins
    // the job under way instead of making the level twice.
    if (_pending.contains(index)) {
        return;
    }
    // Set before the first job is queued, since the worker's callback uses it from the other
    // thread.
    if (_scheduler == nullptr) {
        _scheduler = &engine::async::Scheduler::Current();
    }
    _pending.insert(index);
    _worker.Enqueue(index, _scheduler->Busy().Acquire("endless level " + std::to_string(index) +
                                                      " being made"));
}

void EndlessLevelSource::OnMade(int index, std::string level, std::exception_ptr failure) {
    _pending.erase(index);
    // The answers leave the map before any is completed, so a new request made in response finds
    // no leftovers of this one.
    std::vector<engine::async::CompletionSource<std::string>> waiting;
    if (const auto found = _waiting.find(index); found != _waiting.end()) {
        waiting = std::move(found->second);
        _waiting.erase(found);
    }
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            _logger->Error(error, "Endless level {0} could not be made", index);
        }
        // A failed level is neither kept nor pending any more, so a later request tries it again.
        for (auto& answer : waiting) {
            answer.TrySetException(failure);
        }
        return;
    }
    _made[index] = level;
    while (_made.size() > KeptLevels) {
        // The level furthest behind the one just made goes first.
        auto furthest = _made.begin();
        // The new level must not evict itself. With 3 to 6 kept and 7 made, 3 goes; with 5 to 8
        // kept and 2 made, the first entry is 2 itself, so 8 goes instead.
        if (furthest->first == index) {
            furthest = std::prev(_made.end());
        }
        _made.erase(furthest);
    }
    for (auto& answer : waiting) {
        answer.TrySetResult(level);
    }
}

void EndlessLevelSource::Stop() {
    _worker.Stop();
    {
        // The worker is joined: nothing is added any more; what it posted is dropped below.
        const std::lock_guard lock(_posted->mutex);
        for (const auto& hold : _posted->holds) {
            hold->Release();
        }
        _posted->holds.clear();
    }
    _generation = std::make_shared<bool>(true);
    // Outcomes of the old generation no longer reach OnMade, so an index left here would block
    // every later request for it.
    _pending.clear();
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& [index, answers] : waiting) {
        for (auto& answer : answers) {
            answer.TrySetCanceled();
        }
    }
}

void EndlessLevelSource::Dispose() {
    // Set before Stop, so that a waiter asking again as it is cancelled is refused rather than
    // starting a new worker.
    _disposed = true;
    Stop();
}

void EndlessLevelSource::Cleanup() {
    Stop();
    _made.clear();
}

}  // namespace quendle::core_game::endless
