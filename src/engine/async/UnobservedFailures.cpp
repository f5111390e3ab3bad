/*
 * Holds one process-wide handler for failures and one for cancellations, both guarded by the same
 * mutex. The setters replace a handler under the lock; the reporting calls copy it under the lock
 * and run the copy after releasing it. With no handler set, a failure goes to stderr and a
 * cancellation is dropped.
 */
#include "engine/async/UnobservedFailures.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace quendle::engine::async {

namespace {

// A function-local static is built on first use, so a static initializer in another source file
// can already set a handler or report.
std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}

UnobservedFailures::HandlerWithOrigin& FailureHandler() {
    static UnobservedFailures::HandlerWithOrigin handler;
    return handler;
}

UnobservedFailures::HandlerWithOrigin& CancellationHandler() {
    static UnobservedFailures::HandlerWithOrigin handler;
    return handler;
}

// Rethrowing gives access to the exception's message. `failure` must not be null, which Report
// checks first.
void WriteToStderr(std::exception_ptr failure, const char* origin) {
    const char* where = origin != nullptr ? origin : "unknown origin";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Unobserved failure (%s): %s\n", where, e.what());
    } catch (...) {
        std::fprintf(stderr, "Unobserved failure (%s): non-standard exception\n", where);
    }
}

}  // namespace

void UnobservedFailures::SetHandler(Handler handler) {
    HandlerWithOrigin wrapped;
    // Wrapping an empty handler would give a non-empty wrapper, and Report would then call it
    // instead of falling back to stderr.
    if (handler) {
        wrapped = [h = std::move(handler)](std::exception_ptr failure, const char*) { h(failure); };
    }
    SetHandlerWithOrigin(std::move(wrapped));
}

void UnobservedFailures::SetHandlerWithOrigin(HandlerWithOrigin handler) {
    std::lock_guard lock(HandlerMutex());
    FailureHandler() = std::move(handler);
}

void UnobservedFailures::SetCancellationHandler(HandlerWithOrigin handler) {
    std::lock_guard lock(HandlerMutex());
    CancellationHandler() = std::move(handler);
}

void UnobservedFailures::Report(std::exception_ptr failure, const char* origin) noexcept {
    if (!failure) {
        return;
    }
    try {
        HandlerWithOrigin handler;
        {
            // Running a copy outside the lock lets a handler call the setters without deadlocking
            // on this non-recursive mutex.
            std::lock_guard lock(HandlerMutex());
            handler = FailureHandler();
        }
        if (handler) {
            handler(failure, origin);
        } else {
            WriteToStderr(failure, origin);
        }
    } catch (...) {
        // A failing handler must not turn a report into a new failure.
    }
}

void UnobservedFailures::ReportCancellation(std::exception_ptr cancellation,
                                            const char* origin) noexcept {
    if (!cancellation) {
        return;
    }
    try {
        HandlerWithOrigin handler;
        {
            std::lock_guard lock(HandlerMutex());
            handler = CancellationHandler();
        }
        if (handler) {
            handler(cancellation, origin);
        }
    } catch (...) {
    }
}

}  // namespace quendle::engine::async
