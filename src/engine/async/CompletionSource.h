#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/OperationCanceledException.h"
#include "engine/async/Task.h"

namespace quendle::engine::async {

namespace detail {

/// The outcome shared by a completion source and the tasks it handed out, with the coroutines
/// waiting for it.
template <class T>
class CompletionCore {
public:
    using Stored = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

    bool IsCompleted() const noexcept { return _completed; }

    template <class... U>
    bool TrySetValue(U&&... value) {
        if (_completed) {
            return false;
        }
        if constexpr (std::is_void_v<T>) {
            _value = true;
        } else {
            _value.emplace(std::forward<U>(value)...);
        }
        Complete();
        return true;
    }

    bool TrySetException(std::exception_ptr error) {
        if (!error) {
            throw std::invalid_argument("CompletionSource::TrySetException: empty exception_ptr");
        }
        if (_completed) {
            return false;
        }
        _error = std::move(error);
        Complete();
        return true;
    }

    struct Awaiter {
        explicit Awaiter(std::shared_ptr<CompletionCore> shared) noexcept
            : core(std::move(shared)) {}

        std::shared_ptr<CompletionCore> core;

        bool await_ready() const noexcept { return core->_completed; }
        void await_suspend(std::coroutine_handle<> awaiting) { core->_waiters.push_back(awaiting); }
        T await_resume() const {
            if (core->_error) {
                std::rethrow_exception(core->_error);
            }
            if constexpr (!std::is_void_v<T>) {
                // Each task of the source gets the value; a move-only value goes to the first.
                if constexpr (std::is_copy_constructible_v<T>) {
                    return *core->_value;
                } else {
                    return std::move(*core->_value);
                }
            }
        }
    };

private:
    void Complete() {
        _completed = true;
        // Waiters resume at once, in this call, in the order they started waiting.
        auto waiters = std::move(_waiters);
        _waiters.clear();
        for (auto waiter : waiters) {
            waiter.resume();
        }
    }

    bool _completed = false;
    Stored _value{};
    std::exception_ptr _error;
    std::vector<std::coroutine_handle<>> _waiters;
};

/// What every copy of one CompletionSource shares; when the last copy goes away unset, the
/// outcome becomes a cancellation so nobody waits forever.
template <class T>
struct CompletionOwner {
    std::shared_ptr<CompletionCore<T>> core = std::make_shared<CompletionCore<T>>();

    CompletionOwner() = default;
    CompletionOwner(const CompletionOwner&) = delete;
    CompletionOwner& operator=(const CompletionOwner&) = delete;
    ~CompletionOwner() {
        try {
            core->TrySetException(std::make_exception_ptr(
                OperationCanceledException("The completion source was abandoned.")));
        } catch (...) {
        }
    }
};

// (g++ 12 destroys the members of an aggregate temporary in `co_await Aggregate{...}` twice;
// awaiters get constructors and, here, a name.)
template <class T>
Task<T> AwaitCompletion(std::shared_ptr<CompletionCore<T>> core) {
    typename CompletionCore<T>::Awaiter awaiter(std::move(core));
    if constexpr (std::is_void_v<T>) {
        co_await awaiter;
    } else {
        co_return co_await awaiter;
    }
}

}  // namespace detail

/// A task completed by hand (the bridge from callbacks to awaitables). A copyable handle: all
/// copies complete the same outcome. The first of TrySetResult / TrySetCanceled /
/// TrySetException wins; later calls return false and do nothing. When the last copy is
/// destroyed without an outcome, the tasks are cancelled.
///
/// Awaiting coroutines resume at once, inside the Try... call. Main thread only: callbacks from
/// other threads hand the outcome over with Post.
template <class T = void>
class CompletionSource {
public:
    CompletionSource() : _owner(std::make_shared<detail::CompletionOwner<T>>()) {}

    /// A task for the outcome; may be called any number of times (each task gets the value; a
    /// move-only value goes only to the first task that resumes).
    Task<T> GetTask() const { return detail::AwaitCompletion<T>(_owner->core); }

    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        return _owner->core->TrySetValue(std::move(value));
    }

    template <class U = T>
    requires std::is_void_v<U>
    bool TrySetResult() { return _owner->core->TrySetValue(); }

    bool TrySetCanceled() {
        return _owner->core->TrySetException(std::make_exception_ptr(OperationCanceledException()));
    }

    /// Throws std::invalid_argument for an empty exception_ptr.
    bool TrySetException(std::exception_ptr error) {
        return _owner->core->TrySetException(std::move(error));
    }

    bool IsCompleted() const noexcept { return _owner->core->IsCompleted(); }

private:
    std::shared_ptr<detail::CompletionOwner<T>> _owner;
};

}  // namespace quendle::engine::async
