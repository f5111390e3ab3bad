#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"

namespace quendle::engine::async {

namespace detail {

template <class T>
struct WhenAllState {
    using Result = std::conditional_t<std::is_void_v<T>, void, std::vector<T>>;

    explicit WhenAllState(std::size_t count) : remaining(count) {
        if constexpr (!std::is_void_v<T>) {
            values.resize(count);
        }
    }

    std::size_t remaining;
    CompletionSource<Result> done;
    std::conditional_t<std::is_void_v<T>, bool, std::vector<std::optional<T>>> values{};

    void Finish() {
        if constexpr (std::is_void_v<T>) {
            done.TrySetResult();
        } else {
            std::vector<T> result;
            result.reserve(values.size());
            for (auto& value : values) {
                result.push_back(std::move(*value));
            }
            done.TrySetResult(std::move(result));
        }
    }
};

// Awaits one task for WhenAll. Its frame is never awaited: it frees itself when the task ends,
// so a task still running after WhenAll failed keeps going and cleans up after itself.
template <class T>
Task<void> WhenAllWatch(Task<T> task, std::shared_ptr<WhenAllState<T>> state, std::size_t index) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            state->values[index].emplace(co_await std::move(task));
        }
    } catch (...) {
        // The first failure ends WhenAll; later ones were observed through it and are dropped.
        state->done.TrySetException(std::current_exception());
        co_return;
    }
    if (--state->remaining == 0) {
        state->Finish();
    }
}

template <class T>
Task<typename WhenAllState<T>::Result> WhenAllImpl(std::vector<Task<T>> tasks) {
    auto state = std::make_shared<WhenAllState<T>>(tasks.size());
    if (tasks.empty()) {
        state->Finish();
    }
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        auto watch = WhenAllWatch<T>(std::move(tasks[i]), state, i);
        (void)watch;  // detached when it goes out of scope; see WhenAllWatch
    }
    tasks.clear();
    if constexpr (std::is_void_v<T>) {
        co_await state->done.GetTask();
    } else {
        co_return co_await state->done.GetTask();
    }
}

}  // namespace detail

/// Completes when every task has completed; fails at once with the first failure (a
/// cancellation counts as one) while the other tasks keep running. Empty: completes at once.
inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
    return detail::WhenAllImpl<void>(std::move(tasks));
}

/// Like WhenAll of void tasks, with the results in the order of `tasks`.
template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    return detail::WhenAllImpl<T>(std::move(tasks));
}

/// WhenAll of two or more void tasks given one by one.
template <class... More>
requires(std::same_as<More, Task<void>>&&...) Task<void> WhenAll(Task<void> first,
                                                                 Task<void> second, More... more) {
    std::vector<Task<void>> tasks;
    tasks.reserve(2 + sizeof...(More));
    tasks.push_back(std::move(first));
    tasks.push_back(std::move(second));
    (tasks.push_back(std::move(more)), ...);
    return WhenAll(std::move(tasks));
}

}  // namespace quendle::engine::async
