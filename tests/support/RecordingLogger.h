#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "logger/ILogger.h"
#include "logger/LogLevel.h"
#include "logger/LogScope.h"

namespace quendle::tests {

/// The logger double: keeps every line written to it, with its level, and the scopes opened on
/// it; safe to call from any thread. The levels from `minimumLevel` up are enabled: all by
/// default, none with `LogLevel::None` (for code whose lines are not looked at).
///
/// `TInterface` is the logger interface it stands in for: `logger::ILogger` (`RecordingLogger`)
/// or an interface derived from it that adds nothing.
template <class TInterface>
class BasicRecordingLogger final : public TInterface {
public:
    struct Line {
        logger::LogLevel level;
        std::string message;
        /// The failure's `what()`; empty for a line written without one.
        std::string error;

        /// The message, followed by a space and the failure's text when there is one.
        std::string Text() const { return error.empty() ? message : message + " " + error; }
    };

    explicit BasicRecordingLogger(logger::LogLevel minimumLevel = logger::LogLevel::Trace) {
        _state->minimumLevel = minimumLevel;
    }

    void Log(logger::LogLevel level, std::string_view message) override {
        Add({level, std::string(message), {}});
    }
    void Log(logger::LogLevel level, const std::exception& error,
             std::string_view message) override {
        Add({level, std::string(message), error.what()});
    }
    bool IsEnabled(logger::LogLevel level) const override {
        std::lock_guard lock(_state->mutex);
        return level != logger::LogLevel::None && level >= _state->minimumLevel;
    }
    /// The scope is kept as open (`OpenScopes`) until the returned handle ends it.
    logger::LogScope BeginScope(std::string_view name) override {
        std::lock_guard lock(_state->mutex);
        const std::size_t index = _state->scopes.size();
        _state->scopes.push_back({std::string(name), true});
        return logger::LogScope([state = _state, index] {
            std::lock_guard endLock(state->mutex);
            state->scopes[index].open = false;
        });
    }

    /// Levels below `level` are reported as disabled (they are still kept when written).
    void SetMinimumLevel(logger::LogLevel level) {
        std::lock_guard lock(_state->mutex);
        _state->minimumLevel = level;
    }
    /// Called with every line after it is kept, on the thread that wrote it.
    void SetOnLine(std::function<void(const Line&)> onLine) {
        std::lock_guard lock(_state->mutex);
        _state->onLine = std::move(onLine);
    }

    std::vector<Line> Lines() const {
        std::lock_guard lock(_state->mutex);
        return _state->lines;
    }
    /// The texts (`Line::Text`) of the lines at `level`, in order.
    std::vector<std::string> TextsAt(logger::LogLevel level) const {
        std::lock_guard lock(_state->mutex);
        std::vector<std::string> texts;
        for (const Line& line : _state->lines) {
            if (line.level == level) {
                texts.push_back(line.Text());
            }
        }
        return texts;
    }
    /// The names of the scopes opened and not yet ended, in the order they were opened.
    std::vector<std::string> OpenScopes() const {
        std::lock_guard lock(_state->mutex);
        std::vector<std::string> names;
        for (const Scope& scope : _state->scopes) {
            if (scope.open) {
                names.push_back(scope.name);
            }
        }
        return names;
    }
    /// Forgets the lines kept so far.
    void Clear() {
        std::lock_guard lock(_state->mutex);
        _state->lines.clear();
    }

private:
    struct Scope {
        std::string name;
        bool open = false;
    };
    // Shared with the scope handles, which may outlive the logger.
    struct State {
        mutable std::mutex mutex;
        logger::LogLevel minimumLevel = logger::LogLevel::Trace;
        std::vector<Line> lines;
        std::vector<Scope> scopes;
        std::function<void(const Line&)> onLine;
    };

    void Add(Line line) {
        std::function<void(const Line&)> onLine;
        {
            std::lock_guard lock(_state->mutex);
            _state->lines.push_back(line);
            onLine = _state->onLine;
        }
        if (onLine) {
            onLine(line);
        }
    }

    std::shared_ptr<State> _state = std::make_shared<State>();
};

using RecordingLogger = BasicRecordingLogger<logger::ILogger>;

}  // namespace quendle::tests
