#pragma once

#include <functional>
#include <utility>

namespace quendle::logger {

/// The handle `ILogger::BeginScope` returns: the scope ends when it is disposed or destroyed.
/// A default-constructed scope does nothing (the spdlog back end keeps no scopes). Move-only.
class LogScope {
public:
    LogScope() = default;
    /// `onEnd` runs once, when the scope ends.
    explicit LogScope(std::function<void()> onEnd) : _onEnd(std::move(onEnd)) {}

    LogScope(LogScope&& other) noexcept : _onEnd(std::exchange(other._onEnd, nullptr)) {}
    LogScope& operator=(LogScope&& other) noexcept {
        if (this != &other) {
            Dispose();
            _onEnd = std::exchange(other._onEnd, nullptr);
        }
        return *this;
    }
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;
    ~LogScope() { Dispose(); }

    void Dispose() {
        if (auto onEnd = std::exchange(_onEnd, nullptr)) {
            onEnd();
        }
    }

private:
    std::function<void()> _onEnd;
};

}  // namespace quendle::logger
