#pragma once

#include <utility>

#include "engine/async/Task.h"

namespace quendle::engine::async {

/// Runs a task without awaiting it. Its failure, when it ends with one, is passed exactly once
/// to UnobservedFailures::Report with `origin`; a cancellation is not a failure and goes only to
/// the cancellation handler, if one is set. The frame frees itself when the body ends.
/// `origin` must outlive the task (a string literal).
template <class T>
void Forget(Task<T>&& task, const char* origin = "Forget") noexcept {
    detail::TaskAccess::Forget(std::move(task), origin);
}

}  // namespace quendle::engine::async
