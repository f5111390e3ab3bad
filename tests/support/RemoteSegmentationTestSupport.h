#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "modules/remote_segmentation/RemoteSegmentationLogger.h"
#include "modules/remote_segmentation/RemoteSegmentationSettings.h"
#include "support/AsyncTestFixture.h"
#include "support/Files.h"
#include "support/RecordingLogger.h"
#include "utils/gzip/Gzip.h"

namespace quendle::modules::remote_segmentation::testing {

namespace fs = std::filesystem;

/// The text of a cache file, decompressed by the library (no cap worth mentioning).
inline std::string ReadGzipFile(const fs::path& path) {
    auto result = utils::gzip::Gzip::Decompress(tests::ReadFile(path), 64 * 1024 * 1024);
    EXPECT_TRUE(result) << path << ": " << result.Error();
    return std::move(result).Data();
}

/// The module's gate, its switch as shipped (off), over `inner` (a new one when not given; every
/// level enabled, so the gate's callers format their lines).
inline std::shared_ptr<RemoteSegmentationLogger> MakeGateLogger(
    std::shared_ptr<tests::RecordingLogger> inner = std::make_shared<tests::RecordingLogger>()) {
    return std::make_shared<RemoteSegmentationLogger>(
        std::move(inner), std::make_shared<RemoteSegmentationSettings>());
}

/// The async fixture plus a way to run a task whose end depends on a background thread: frames
/// are ticked (with a short real pause each) until it completes, for at most ten seconds.
class RemoteSegmentationTest : public engine::async::testing::AsyncTest {
protected:
    /// Ticks frames until `task` has completed in any way.
    template <class T>
    void RunUntilCompleted(engine::async::Task<T>& task) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            clock->Frame();
            if (!task.IsCompleted()) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        EXPECT_TRUE(task.IsCompleted()) << "the task did not end within ten seconds";
    }

    /// Ticks frames until `task` has completed, then yields its value or rethrows its failure.
    template <class T>
    decltype(auto) RunToEnd(engine::async::Task<T>& task) {
        RunUntilCompleted(task);
        return task.GetResult();
    }

    template <class T>
    decltype(auto) RunToEnd(engine::async::Task<T>&& task) {
        return RunToEnd(task);
    }
};

}  // namespace quendle::modules::remote_segmentation::testing
