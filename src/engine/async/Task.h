#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/async/OperationCanceledException.h"
#include "engine/async/TaskDiagnostics.h"
#include "engine/async/UnobservedFailures.h"

namespace quendle::engine::async {

template <class T>
class Task;

namespace detail {

struct TaskAccess;

/// Resumes the coroutine awaiting `completed` when `completed` ends. A chain of completions (a
/// task whose end resumes a task that then ends, ...) runs in a loop at the outermost level
/// instead of nesting one resume inside the other, so it does not grow the stack. This is what
/// returning the continuation from final_suspend (symmetric transfer) promises, but g++ makes
/// that a real tail call only when optimising, so the loop is explicit.
void ResumeContinuation(std::coroutine_handle<> completed,
                        std::coroutine_handle<> continuation) noexcept;

/// State shared by every task promise: completion, failure, the awaiting coroutine and what
/// happens to the frame when nobody owns it any more.
class TaskPromiseBase {
public:
    TaskPromiseBase() noexcept { TaskDiagnostics::FrameCreated(); }
    ~TaskPromiseBase() { TaskDiagnostics::FrameDestroyed(); }
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    // Eager: the body runs in the call up to its first real suspension.
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }

        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> self) noexcept {
            TaskPromiseBase& promise = self.promise();
            promise._completed = true;
            if (promise._continuation) {
                // May destroy this frame (the awaiting coroutine owns the Task): nothing here
                // touches it afterwards.
                ResumeContinuation(self, promise._continuation);
                return;
            }
            if (promise._detached) {
                // The Task was destroyed or forgotten while pending: the frame frees itself.
                promise.OnDetachedEnd();
                self.destroy();
            }
        }

        void await_resume() noexcept {}
    };

    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept {
        _error = std::current_exception();
        try {
            std::rethrow_exception(_error);
        } catch (const OperationCanceledException&) {
            _canceled = true;
        } catch (...) {
        }
    }

    bool IsCompleted() const noexcept { return _completed; }
    bool IsCanceled() const noexcept { return _completed && _canceled; }
    bool IsFaulted() const noexcept { return _completed && _error && !_canceled; }
    std::exception_ptr Error() const noexcept { return _error; }

    void SetContinuation(std::coroutine_handle<> continuation) noexcept {
        _continuation = continuation;
    }

    /// Hands the frame over to itself: it is destroyed when the body ends. A forgotten frame
    /// also reports its failure then.
    void Detach(bool forgotten, const char* origin) noexcept {
        _continuation = nullptr;
        _detached = true;
        _forgotten = forgotten;
        _origin = origin;
    }

    void ReportFailure(const char* origin) const noexcept {
        if (!_error) {
            return;
        }
        if (_canceled) {
            UnobservedFailures::ReportCancellation(_error, origin);
        } else {
            UnobservedFailures::Report(_error, origin);
        }
    }

protected:
    void RethrowIfFailed() const {
        if (_error) {
            std::rethrow_exception(_error);
        }
    }

private:
    void OnDetachedEnd() const noexcept {
        if (_forgotten) {
            ReportFailure(_origin);
        }
    }

    std::coroutine_handle<> _continuation;
    std::exception_ptr _error;
    const char* _origin = nullptr;
    bool _completed = false;
    bool _canceled = false;
    bool _detached = false;
    bool _forgotten = false;
};

template <class T>
class TaskPromise final : public TaskPromiseBase {
public:
    Task<T> get_return_object() noexcept;

    void return_value(T value) noexcept(std::is_nothrow_move_constructible_v<T>) {
        _value.emplace(std::move(value));
    }

    T& Result() {
        RethrowIfFailed();
        return *_value;
    }
    T TakeResult() {
        RethrowIfFailed();
        return std::move(*_value);
    }

private:
    std::optional<T> _value;
};

template <>
class TaskPromise<void> final : public TaskPromiseBase {
public:
    Task<void> get_return_object() noexcept;

    void return_void() noexcept {}

    void Result() { RethrowIfFailed(); }
    void TakeResult() { RethrowIfFailed(); }
};

template <class T, bool TakeValue>
class TaskAwaiter {
public:
    using Handle = std::coroutine_handle<TaskPromise<T>>;

    explicit TaskAwaiter(Handle handle) noexcept : _handle(handle) {}

    bool await_ready() const {
        if (!_handle) {
            throw std::logic_error("Task: awaiting an empty task");
        }
        return _handle.promise().IsCompleted();
    }

    void await_suspend(std::coroutine_handle<> awaiting) const noexcept {
        _handle.promise().SetContinuation(awaiting);
    }

    decltype(auto) await_resume() const {
        if constexpr (TakeValue) {
            return _handle.promise().TakeResult();
        } else {
            return _handle.promise().Result();
        }
    }

private:
    Handle _handle;
};

/// An awaitable that is ready at once and rethrows a stored failure; it lets FromException
/// produce a failed task of any result type.
/// (Awaiters have constructors: g++ 12 destroys the members of an aggregate temporary in
/// `co_await Aggregate{...}` twice.)
template <class T>
class RethrowAwaiter {
public:
    explicit RethrowAwaiter(std::exception_ptr failure) noexcept : _error(std::move(failure)) {}

    bool await_ready() const noexcept { return true; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    T await_resume() const {
        if (!_error) {
            throw std::invalid_argument("Task::FromException: empty exception_ptr");
        }
        std::rethrow_exception(_error);
    }

private:
    std::exception_ptr _error;
};

}  // namespace detail

/// The awaitable result of a coroutine.
///
/// - Eager: calling the coroutine function runs its body up to the first real suspension.
/// - Every failure, also one raised before the first suspension, is stored and delivered
///   through `co_await` / GetResult(); it never escapes to the caller of the coroutine function.
/// - Awaiting a completed task continues at once, in the same call, without a scheduler hop.
/// - Move-only. Destroying a pending Task does not cancel the work: the frame frees itself when
///   the body ends. Use Forget() for work nobody awaits so its failure is reported.
/// - One awaiter at a time. `co_await std::move(task)` yields the value (moved out);
///   `co_await task` on an lvalue yields a reference to the stored value.
/// - Main thread only: a task is awaited and resumed on the thread that runs the scheduler.
template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using ValueType = T;

    static_assert(!std::is_reference_v<T>, "Task<T&> is not supported; use a pointer");

    Task() noexcept = default;
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    /// False for a default-constructed or moved-from task.
    bool IsValid() const noexcept { return static_cast<bool>(_handle); }
    /// Completed in any way: with a value, a failure or a cancellation.
    bool IsCompleted() const noexcept { return _handle && _handle.promise().IsCompleted(); }
    bool IsCompletedSuccessfully() const noexcept {
        return IsCompleted() && !_handle.promise().Error();
    }
    /// Failed with an exception other than OperationCanceledException.
    bool IsFaulted() const noexcept { return _handle && _handle.promise().IsFaulted(); }
    /// Failed with OperationCanceledException.
    bool IsCanceled() const noexcept { return _handle && _handle.promise().IsCanceled(); }
    /// The failure of a completed task, or null.
    std::exception_ptr Exception() const noexcept {
        return IsCompleted() ? _handle.promise().Error() : nullptr;
    }

    /// The value of a completed task, or its failure rethrown. Throws std::logic_error when the
    /// task is empty or still pending.
    decltype(auto) GetResult() {
        if (!IsCompleted()) {
            throw std::logic_error("Task::GetResult: the task has not completed");
        }
        return _handle.promise().Result();
    }

    auto operator co_await() & noexcept { return detail::TaskAwaiter<T, false>(_handle); }
    auto operator co_await() && noexcept { return detail::TaskAwaiter<T, true>(_handle); }

    template <class U = T>
    requires(!std::is_void_v<U>) static Task FromResult(U value) { co_return std::move(value); }

    template <class U = T>
    requires std::is_void_v<U>
    static Task CompletedTask() { co_return; }

    static Task FromException(std::exception_ptr error) {
        if constexpr (std::is_void_v<T>) {
            co_await detail::RethrowAwaiter<void>(error);
        } else {
            co_return co_await detail::RethrowAwaiter<T>(error);
        }
    }

private:
    friend class detail::TaskPromise<T>;
    friend struct detail::TaskAccess;
    using Handle = std::coroutine_handle<detail::TaskPromise<T>>;

    explicit Task(Handle handle) noexcept : _handle(handle) {}

    void Release() noexcept {
        if (!_handle) {
            return;
        }
        if (_handle.promise().IsCompleted()) {
            _handle.destroy();
        } else {
            _handle.promise().Detach(false, nullptr);
        }
        _handle = nullptr;
    }

    Handle _handle;
};

namespace detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

struct TaskAccess {
    template <class T>
    static void Forget(Task<T>&& task, const char* origin) noexcept {
        auto handle = std::exchange(task._handle, {});
        if (!handle) {
            return;
        }
        auto& promise = handle.promise();
        if (promise.IsCompleted()) {
            promise.ReportFailure(origin);
            handle.destroy();
        } else {
            promise.Detach(true, origin);
        }
    }
};

}  // namespace detail

}  // namespace quendle::engine::async
