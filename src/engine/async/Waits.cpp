/*
 * Wraps each kind of wait in a coroutine that awaits one temporary WaitAwaiter. The temporary
 * lives in the coroutine's frame until the co_await expression ends, so the node linked into the
 * scheduler keeps its address while suspended.
 */
#include <stdexcept>
#include <utility>

#include "engine/async/Delay.h"
#include "engine/async/NextFrame.h"
#include "engine/async/WaitUntil.h"
#include "engine/async/detail/WaitAwaiter.h"

namespace quendle::engine::async {

Task<void> Delay(double seconds, CancellationToken token) {
    co_await detail::WaitAwaiter(detail::WaitKind::GameDelay, seconds, {}, std::move(token));
}

Task<void> DelayRealtime(double seconds, CancellationToken token) {
    co_await detail::WaitAwaiter(detail::WaitKind::RealDelay, seconds, {}, std::move(token));
}

Task<void> NextFrame(CancellationToken token) {
    co_await detail::WaitAwaiter(detail::WaitKind::NextFrame, 0.0, {}, std::move(token));
}

Task<void> WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    // Without this check, await_ready would call the empty function and fail with
    // std::bad_function_call.
    if (!predicate) {
        throw std::invalid_argument("WaitUntil: empty predicate");
    }
    co_await detail::WaitAwaiter(detail::WaitKind::Predicate, 0.0, std::move(predicate),
                                 std::move(token));
}

}  // namespace quendle::engine::async
