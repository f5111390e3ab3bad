#include "engine/async/Task.h"

namespace quendle::engine::async::detail {

namespace {

// The coroutine the innermost running loop has just resumed, and the continuation its end
// handed back to that loop.
thread_local void* t_resumedByLoop = nullptr;
thread_local void* t_handedBack = nullptr;

}  // namespace

void ResumeContinuation(std::coroutine_handle<> completed,
                        std::coroutine_handle<> continuation) noexcept {
    if (completed.address() == t_resumedByLoop) {
        // The coroutine a loop below us resumed has ended: hand its continuation back down.
        t_handedBack = continuation.address();
        return;
    }
    // Any other end (the first of a chain, or one nested inside a running coroutine) runs its
    // own loop, so a continuation is never deferred past the call that completed it.
    void* const outerResumed = t_resumedByLoop;
    void* const outerHandedBack = t_handedBack;
    void* next = continuation.address();
    while (next != nullptr) {
        t_resumedByLoop = next;
        t_handedBack = nullptr;
        std::coroutine_handle<>::from_address(next).resume();
        next = t_handedBack;
    }
    t_resumedByLoop = outerResumed;
    t_handedBack = outerHandedBack;
}

}  // namespace quendle::engine::async::detail
