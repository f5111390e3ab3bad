#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace quendle::engine::async {

/// Work going on outside the main loop that the loop will hear back from: an HTTP exchange in
/// flight, an SDK's thread about to call back, a background file write being awaited. Whoever
/// starts such work takes a Hold and lets it go once its outcome has been handed to the main
/// thread; a driver that owns time (the script runner on its fixed step) holds the clock still
/// while anything is held, so what comes back arrives at the same moment of game time however
/// long it takes on the wall clock.
///
/// Thread-safe: holds are taken and let go from any thread.
class BusyResources {
public:
    using WallClock = std::chrono::steady_clock;

    /// What is busy, and since when on the wall clock.
    struct Entry {
        std::string what;
        WallClock::time_point since;
    };

private:
    struct State {
        std::mutex mutex;
        std::map<std::uint64_t, Entry> entries;
        std::uint64_t nextId = 1;
    };

public:
    /// One piece of busy work, let go when destroyed or released. Empty when default-made.
    /// Outliving its registry is harmless.
    class Hold {
    public:
        Hold() = default;
        ~Hold() { Release(); }
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

        /// Lets go now; later calls do nothing.
        void Release() noexcept;
        [[nodiscard]] bool Held() const noexcept { return _id != 0; }

    private:
        friend class BusyResources;
        Hold(std::weak_ptr<State> state, std::uint64_t id) : _state(std::move(state)), _id(id) {}

        std::weak_ptr<State> _state;
        std::uint64_t _id = 0;
    };

    BusyResources();

    /// Marks `what` busy until the returned hold is let go. `what` names it in messages: no
    /// secret, token or query string belongs in it.
    [[nodiscard]] Hold Acquire(std::string what);

    [[nodiscard]] bool Any() const;
    [[nodiscard]] std::size_t Count() const;
    /// The longest-held entry, if any.
    [[nodiscard]] std::optional<Entry> Oldest() const;

private:
    std::shared_ptr<State> _state;
};

}  // namespace quendle::engine::async
