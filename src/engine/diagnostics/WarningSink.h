#pragma once

#include <functional>
#include <string_view>
#include <utility>

namespace quendle::engine::diagnostics {

/// Where an engine piece reports trouble it recovered from (a damaged file moved aside, a write
/// that failed). The engine cannot use the framework's logger (a higher layer), so the
/// application hands each piece a sink that forwards to its logger; a default-constructed sink
/// writes the line to stderr.
///
/// Copyable and cheap to copy; `Warn` is called on the thread that did the failing work.
class WarningSink {
public:
    using Handler = std::function<void(std::string_view message)>;

    /// A sink that writes "warning: <message>" lines to stderr.
    WarningSink();
    /// A sink that calls `handler`; an empty handler falls back to stderr.
    explicit WarningSink(Handler handler);

    void Warn(std::string_view message) const;

private:
    Handler _handler;
};

}  // namespace quendle::engine::diagnostics
