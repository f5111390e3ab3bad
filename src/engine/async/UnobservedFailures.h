#pragma once

#include <exception>
#include <functional>

namespace quendle::engine::async {

/// The one place where failures of work nobody awaits (see Forget) end up. Each failure is
/// reported exactly once. The default handler writes the failure to stderr; the log manager
/// replaces it with one that logs at error level.
///
/// Thread-safe: handlers may be set and failures reported from any thread; a handler runs on the
/// reporting thread. A handler that throws has its exception swallowed (the report must never
/// fail the code that reports).
class UnobservedFailures {
public:
    using Handler = std::function<void(std::exception_ptr)>;
    using HandlerWithOrigin = std::function<void(std::exception_ptr, const char* origin)>;

    /// Replaces the failure handler; an empty function restores the default (stderr).
    static void SetHandler(Handler handler);
    /// Same, for a handler that also wants the origin text given to Report.
    static void SetHandlerWithOrigin(HandlerWithOrigin handler);
    /// Cancellations of forgotten work are not failures and are dropped, unless a handler
    /// here wants to see them (for example to log them at debug level). Empty: drop them.
    static void SetCancellationHandler(HandlerWithOrigin handler);

    /// Passes a failure to the handler. `origin` (may be null) says where it came from.
    static void Report(std::exception_ptr failure, const char* origin) noexcept;
    /// Passes a cancellation to the cancellation handler, if one is set.
    static void ReportCancellation(std::exception_ptr cancellation, const char* origin) noexcept;
};

}  // namespace quendle::engine::async
