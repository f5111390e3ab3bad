#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/ManualClock.h"
#include "engine/async/TaskDiagnostics.h"
#include "engine/async/UnobservedFailures.h"

namespace quendle::engine::async::testing {

inline std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "non-standard exception";
    }
}

/// A manual clock as the current scheduler, the unobserved-failure reports captured, and a
/// check after every test that no task frame outlived it (counted in builds without NDEBUG).
class AsyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        _framesBefore = TaskDiagnostics::LiveFrames();
        UnobservedFailures::SetHandlerWithOrigin([this](std::exception_ptr failure, const char*) {
            reported.push_back(MessageOf(failure));
        });
        UnobservedFailures::SetCancellationHandler(
            [this](std::exception_ptr, const char*) { ++reportedCancellations; });
        clock = std::make_unique<ManualClock>();
    }

    void TearDown() override {
        // Destroying the scheduler cancels what still waits; after that nothing may be left.
        clock.reset();
        ExpectNoLiveFrames();
        UnobservedFailures::SetHandlerWithOrigin({});
        UnobservedFailures::SetCancellationHandler({});
    }

    void ExpectNoLiveFrames() const {
        if constexpr (TaskDiagnostics::IsCounting) {
            EXPECT_EQ(TaskDiagnostics::LiveFrames(), _framesBefore) << "a task frame leaked";
        }
    }

    std::int64_t LiveFramesSinceStart() const {
        return TaskDiagnostics::LiveFrames() - _framesBefore;
    }

    std::unique_ptr<ManualClock> clock;
    std::vector<std::string> reported;
    int reportedCancellations = 0;

private:
    std::int64_t _framesBefore = 0;
};

}  // namespace quendle::engine::async::testing
