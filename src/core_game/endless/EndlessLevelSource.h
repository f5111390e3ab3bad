#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "common/data_cleanup/ICleanupEntity.h"
#include "core_game/endless/EndlessWorker.h"
#include "core_game/endless/IEndlessLevelSource.h"
#include "core_game/level_tool/EndlessLevelGenerator.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/Scheduler.h"
#include "engine/container/IDisposable.h"
#include "logger/ILogger.h"

namespace quendle::core_game::endless {

/// `IEndlessLevelSource` over an EndlessWorker: a level asked for or prepared is made on the
/// worker's thread and handed to the main thread through the current scheduler's `Post`; a busy
/// hold is kept from the request until the level has been handed over, so a scripted run's
/// clock waits for it (and frames go on meanwhile). The last `KeptLevels` levels made are kept.
///
/// `Dispose` (the scene's end) and `Cleanup` (the user-data deletion) stop the worker and join
/// its thread, drop what it had not handed over and cancel the waiting requests; after a cleanup
/// the made levels are forgotten and the source works on, after a disposal it refuses requests.
/// Main thread only.
class EndlessLevelSource final : public IEndlessLevelSource,
                                 public engine::container::IDisposable,
                                 public common::data_cleanup::ICleanupEntity {
public:
    static constexpr std::size_t KeptLevels = 4;

    explicit EndlessLevelSource(std::shared_ptr<logger::ILogger> logger);
    /// With the generator's settings given (tests).
    EndlessLevelSource(std::shared_ptr<logger::ILogger> logger,
                       level_tool::EndlessSettings settings);
    ~EndlessLevelSource() override;

    engine::async::Task<std::string> Level(
        int index, engine::async::CancellationToken cancellationToken) override;
    void Prepare(int index) override;

    void Dispose() override;
    void Cleanup() override;

    /// Whether level `index` is made and kept.
    [[nodiscard]] bool IsMade(int index) const { return _made.contains(index); }
    /// Whether the worker's thread is running.
    [[nodiscard]] bool WorkerRunning() const { return _worker.Running(); }

private:
    void Request(int index);
    void OnMade(int index, std::string level, std::exception_ptr failure);
    void Stop();

    std::shared_ptr<logger::ILogger> _logger;
    engine::async::Scheduler* _scheduler = nullptr;
    std::map<int, std::string> _made;
    std::set<int> _pending;
    std::map<int, std::vector<engine::async::CompletionSource<std::string>>> _waiting;
    // Replaced when the worker stops, so what the stopped worker posted is dropped.
    std::shared_ptr<bool> _generation = std::make_shared<bool>(true);
    // The holds of levels made and posted but not yet taken up on the main thread: a stop lets
    // them go at once, so no hold outlives the stopped work.
    struct PostedHolds {
        std::mutex mutex;
        std::vector<std::shared_ptr<engine::async::BusyResources::Hold>> holds;
    };
    std::shared_ptr<PostedHolds> _posted = std::make_shared<PostedHolds>();
    bool _disposed = false;
    // Last: its thread is joined before the rest goes.
    EndlessWorker _worker;
};

}  // namespace quendle::core_game::endless
