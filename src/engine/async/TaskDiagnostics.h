#pragma once

#include <atomic>
#include <cstdint>

namespace quendle::engine::async {

/// Counts the coroutine frames of Task that are alive, in builds without NDEBUG (debug, asan,
/// tsan), so tests can prove that no path leaks a frame. In release builds counting is off and
/// LiveFrames() stays 0.
class TaskDiagnostics {
public:
#ifdef NDEBUG
    static constexpr bool IsCounting = false;
#else
    static constexpr bool IsCounting = true;
#endif

    static std::int64_t LiveFrames() noexcept {
        return s_liveFrames.load(std::memory_order_relaxed);
    }

    static void FrameCreated() noexcept {
        if constexpr (IsCounting) {
            s_liveFrames.fetch_add(1, std::memory_order_relaxed);
        }
    }
    static void FrameDestroyed() noexcept {
        if constexpr (IsCounting) {
            s_liveFrames.fetch_sub(1, std::memory_order_relaxed);
        }
    }

private:
    static inline std::atomic<std::int64_t> s_liveFrames{0};
};

}  // namespace quendle::engine::async
