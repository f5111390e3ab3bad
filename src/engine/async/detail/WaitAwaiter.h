#pragma once

#include <coroutine>
#include <functional>

#include "engine/async/CancellationToken.h"
#include "engine/async/detail/WaitNode.h"

namespace quendle::engine::async {
class Scheduler;
}

namespace quendle::engine::async::detail {

/// The awaitable behind Delay, DelayRealtime, NextFrame and WaitUntil: it holds the wait node
/// in the awaiting frame. Built on the current scheduler (throws std::logic_error without one).
class WaitAwaiter {
public:
    WaitAwaiter(WaitKind kind, double seconds, std::function<bool()> predicate,
                CancellationToken token);
    /// A frame destroyed while it waits (a coroutine type other than Task may do that) takes its
    /// wait out of the scheduler.
    ~WaitAwaiter();
    WaitAwaiter(const WaitAwaiter&) = delete;
    WaitAwaiter& operator=(const WaitAwaiter&) = delete;

    bool await_ready();
    bool await_suspend(std::coroutine_handle<> awaiting);
    void await_resume() const;

private:
    Scheduler& _scheduler;
    double _seconds;
    CancellationToken _token;
    WaitNode _node;
};

}  // namespace quendle::engine::async::detail
