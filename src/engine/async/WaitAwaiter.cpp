/*
 * Suspends a coroutine on the current scheduler until its delay, frame or predicate wait ends. The
 * constructor fills the node, await_ready settles waits that need no suspension, await_suspend
 * registers the node, and await_resume rethrows any error left in it.
 */
#include "engine/async/detail/WaitAwaiter.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/async/OperationCanceledException.h"
#include "engine/async/Scheduler.h"

namespace quendle::engine::async::detail {

WaitAwaiter::WaitAwaiter(WaitKind kind, double seconds, std::function<bool()> predicate,
                         CancellationToken token)
    : _scheduler(Scheduler::Current()), _seconds(seconds), _token(std::move(token)) {
    // NaN fails every ordered comparison, so `_seconds <= 0.0` would not catch it and the heap
    // could not order its deadline.
    if (std::isnan(seconds)) {
        throw std::invalid_argument("Delay: the duration is not a number");
    }
    _node.kind = kind;
    _node.predicate = std::move(predicate);
}

WaitAwaiter::~WaitAwaiter() {
    if (_node.pending) {
        _scheduler.Unlink(_node);
    }
}

bool WaitAwaiter::await_ready() {
    // Tested before the kind, so even Delay(0) with a cancelled token throws from await_resume.
    if (_token.IsCancellationRequested() || _scheduler.IsShuttingDown()) {
        _node.error = std::make_exception_ptr(OperationCanceledException());
        return true;
    }
    switch (_node.kind) {
        case WaitKind::GameDelay:
        case WaitKind::RealDelay:
            return _seconds <= 0.0;
        case WaitKind::Predicate:
            // A condition that already holds does not cost a frame.
            return _node.predicate();
        case WaitKind::NextFrame:
            return false;
    }
    return false;
}

bool WaitAwaiter::await_suspend(std::coroutine_handle<> awaiting) {
    _node.continuation = awaiting;
    // Returning false resumes the coroutine at once.
    return _scheduler.Register(_node, _seconds, _token);
}

void WaitAwaiter::await_resume() const {
    if (_node.error) {
        std::rethrow_exception(_node.error);
    }
}

}  // namespace quendle::engine::async::detail
